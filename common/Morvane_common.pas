{ Morvane_common: the INI-file class that every unit written by the
  Morvane generator names in its uses clause (the default UseUnit setting).

  TIniFileMine is the class library's TIniFile plus write-only-if-changed
  operations: a key that already holds the value is not written, so saving
  unchanged values leaves the file exactly as it was, byte for byte.

  Free Pascal's TIniFile (unit IniFiles), as used here:
  - it keeps the whole file in memory from the constructor on; with its
    default CacheUpdates = False every WriteString rewrites the complete
    file at once, so everything written is on disk before Free, and a
    failed write raises its error at that write (with CacheUpdates = True
    the destructor would swallow a failed write; this class never sets it);
  - a read or an unchanged Check write does not touch the file; a missing
    file is only created by the first real write;
  - section and key names are matched ignoring letter case; an existing key
    keeps its spelling when its value is replaced;
  - values are trimmed, and a value wholly enclosed in quotes is read
    without them;
  - a rewrite writes every line with the platform's line end (LF on Linux,
    CR LF on Windows) and a blank line between sections.

  Boolean values are stored as the integers 1 (true) and 0 (false); any
  non-zero number reads as true, and text that is not a number reads as the
  default. Generated units call these as Readboolean and CheckWriteboolean
  (Pascal names ignore letter case).

  Compile with fpc -Mdelphi (the unit sets the mode itself as well). }
unit Morvane_common;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

interface

uses
  SysUtils,
  IniFiles;

type
  TIniFileMine = class(TIniFile)
  public
    { Writes Value under Key only when the file does not already hold
      exactly that integer there. }
    procedure CheckWriteInteger(const Section, Key: string; Value: Integer);
    { Writes Value under Key only when the file does not already hold
      exactly that text there (letter case counts). }
    procedure CheckWriteString(const Section, Key, Value: string);
    { Reads Key as an integer: non-zero is true; a missing key or a value
      that is not a number gives Default. }
    function ReadBoolean(const Section, Key: string; Default: Boolean): Boolean;
    { Writes 1 or 0 under Key only when the file does not already hold
      exactly that integer there. }
    procedure CheckWriteBoolean(const Section, Key: string; Value: Boolean);
  end;

implementation

{ The default of the read differs from Value in every case, so a missing key
  is always written. At High(Integer) the default wraps round to
  Low(Integer); overflow checks are switched off for that addition. }
{$PUSH}
{$Q-}
{$R-}
procedure TIniFileMine.CheckWriteInteger(const Section, Key: string; Value: Integer);
var
  Other: Integer;
begin
  Other := Value + 1;
  if ReadInteger(Section, Key, Other) <> Value then
    WriteInteger(Section, Key, Value);
end;
{$POP}

procedure TIniFileMine.CheckWriteString(const Section, Key, Value: string);
begin
  if ReadString(Section, Key, Value + '1') <> Value then
    WriteString(Section, Key, Value);
end;

function TIniFileMine.ReadBoolean(const Section, Key: string; Default: Boolean): Boolean;
begin
  Result := ReadInteger(Section, Key, Ord(Default)) <> 0;
end;

procedure TIniFileMine.CheckWriteBoolean(const Section, Key: string; Value: Boolean);
begin
  CheckWriteInteger(Section, Key, Ord(Value));
end;

end.
