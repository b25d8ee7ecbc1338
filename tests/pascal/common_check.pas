{ TIniFileMine on its own: the write-only-if-changed operations, the
  boolean read and write, and what the class library's TIniFile does
  around them (letter case of names, when the file is written, errors).

  Every case starts from the file named in its row. BASE is written in a
  form that a rewrite by TIniFile would change (CR LF line ends, blanks
  around "=", a comment, repeated empty lines, no line end at the end), so
  "unchanged" means that the file was not written at all. }
program common_check;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  Classes,
  testutil,
  Morvane_common,
  myobj;

const
  NoFile = #0;
  Base: RawByteString =
    '; kept by hand' + #13#10 +
    '[Sec]' + #13#10 +
    'Str = abc ' + #13#10 +
    'Int=42' + #13#10 +
    'Big=2147483647' + #13#10 +
    'Bool=1' + #13#10 +
    'Zero=0' + #13#10 +
    'Two=2' + #13#10 +
    'Neg=-1' + #13#10 +
    'Text=yes' + #13#10 +
    'Empty=' + #13#10 +
    #13#10 + #13#10 +
    '[Other]' + #13#10 +
    'Name=other';

type
  TOp = (opString, opInteger, opBoolean);

var
  Path: string;

procedure Prepare(const Before: RawByteString);
begin
  if Before = NoFile then
    RemoveFile(Path)
  else
    PutFile(Path, Before);
end;

{ Prints the file's line that holds the key (names ignore letter case). }
procedure ShowKeyLine(const Key: string);
var
  Lines: TStringList;
  I: Integer;
begin
  Lines := TStringList.Create;
  try
    Lines.Text := FileBytes(Path);
    for I := 0 to Lines.Count - 1 do
      if SameText(Lines.Names[I], Key) then
        Writeln('  | ', Lines[I]);
  finally
    Lines.Free;
  end;
end;

{ Runs one write on a fresh object and tells whether the file was written;
  a written file is listed whole, or only the key's line. }
procedure Check(const Title: string; const Before: RawByteString; Op: TOp;
  const Section, Key, S: string; I: Integer; Bo: Boolean; Whole: Boolean = False);
var
  F: TIniFileMine;
  After: RawByteString;
begin
  Prepare(Before);
  F := TIniFileMine.Create(Path);
  try
    case Op of
      opString: F.CheckWriteString(Section, Key, S);
      opInteger: F.CheckWriteInteger(Section, Key, I);
      opBoolean: F.CheckWriteBoolean(Section, Key, Bo);
    end;
  finally
    F.Free;
  end;
  After := FileBytes(Path);
  if not FileExists(Path) then
    Writeln(Title, ': no file')
  else if (Before <> NoFile) and SameBytes(Before, After) then
    Writeln(Title, ': unchanged')
  else
  begin
    Writeln(Title, ': written');
    if Whole then
      ShowFile(Path)
    else
      ShowKeyLine(Key);
  end;
end;

procedure CheckRead(const Key: string; Default: Boolean);
var
  F: TIniFileMine;
begin
  F := TIniFileMine.Create(Path);
  try
    Writeln('ReadBoolean(', Key, ', default ', B(Default), ') = ',
      B(F.ReadBoolean('Sec', Key, Default)));
  finally
    F.Free;
  end;
end;

procedure CheckWrittenAtOnce;
var
  F: TIniFileMine;
begin
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  try
    Writeln('creating the object creates no file: ', Ok(not FileExists(Path)));
    F.CheckWriteString('Sec', 'Str', 'abc');
    Writeln('a write is on disk before Free: ', Ok(Pos('Str=abc', FileBytes(Path)) > 0));
  finally
    F.Free;
  end;
end;

procedure CheckBytes;
const
  Value = #$82#$A0 + ' ' + #$E9 + 't' + #$E9;
var
  F: TIniFileMine;
begin
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  try
    F.CheckWriteString('Sec', 'Str', Value);
  finally
    F.Free;
  end;
  F := TIniFileMine.Create(Path);
  try
    Writeln('bytes outside ASCII stored and read unchanged: ',
      Ok((Pos(RawByteString('Str=' + Value), FileBytes(Path)) > 0) and
         SameBytes(F.ReadString('Sec', 'Str', ''), Value)));
  finally
    F.Free;
  end;
end;

procedure CheckWriteError;
var
  F: TIniFileMine;
  Dir: string;
  Raised: Boolean;
begin
  Dir := ExtractFilePath(Path) + 'a_directory.ini';
  ForceDirectories(Dir);
  Raised := False;
  F := TIniFileMine.Create(Dir);
  try
    try
      F.CheckWriteString('Sec', 'Str', 'abc');
    except
      on E: Exception do
        Raised := True;
    end;
  finally
    F.Free;
  end;
  Writeln('a write that fails raises an error: ', Ok(Raised));
end;

procedure CheckSameClass;
var
  M: myobj.TIniFileMine;
begin
  RemoveFile(Path);
  M := Morvane_common.TIniFileMine.Create(Path);
  try
    Writeln('myobj.TIniFileMine is Morvane_common.TIniFileMine: ',
      Ok(myobj.TIniFileMine = Morvane_common.TIniFileMine));
  finally
    M.Free;
  end;
end;

begin
  Path := ExpandFileName(ChangeFileExt(ParamStr(0), '.ini'));

  Writeln('-- CheckWriteString');
  Check('new file', NoFile, opString, 'Sec', 'Str', 'abc', 0, False, True);
  Check('same text', Base, opString, 'Sec', 'Str', 'abc', 0, False);
  Check('same text, names in other letter case', Base, opString, 'SEC', 'STR', 'abc', 0, False);
  Check('other text, names in other letter case', Base, opString, 'SEC', 'STR', 'new', 0, False, True);
  Check('text differing only in letter case', Base, opString, 'Sec', 'Str', 'ABC', 0, False);
  Check('number text in a string key', Base, opString, 'Sec', 'Int', '42', 0, False);
  Check('empty text, key holds empty', Base, opString, 'Sec', 'Empty', '', 0, False);
  Check('empty text, key missing', Base, opString, 'Sec', 'New', '', 0, False);
  Check('text, section missing', Base, opString, 'Fresh', 'Str', 'x', 0, False, True);

  Writeln('-- CheckWriteInteger');
  Check('same number', Base, opInteger, 'Sec', 'Int', '', 42, False);
  Check('other number', Base, opInteger, 'Sec', 'Int', '', 43, False);
  Check('zero, key missing', Base, opInteger, 'Sec', 'New', '', 0, False);
  Check('-1, key missing', Base, opInteger, 'Sec', 'New', '', -1, False);
  Check('key holds no number', Base, opInteger, 'Sec', 'Text', '', 5, False);
  Check('High(Integer), key missing', Base, opInteger, 'Sec', 'New', '', High(Integer), False);
  Check('High(Integer), key holds it', Base, opInteger, 'Sec', 'Big', '', High(Integer), False);
  Check('Low(Integer), key missing', Base, opInteger, 'Sec', 'New', '', Low(Integer), False);

  Writeln('-- CheckWriteBoolean');
  Check('True, key holds 1', Base, opBoolean, 'Sec', 'Bool', '', 0, True);
  Check('False, key holds 0', Base, opBoolean, 'Sec', 'Zero', '', 0, False);
  Check('False, key holds 1', Base, opBoolean, 'Sec', 'Bool', '', 0, False);
  Check('True, key holds 2', Base, opBoolean, 'Sec', 'Two', '', 0, True);
  Check('False, key missing', Base, opBoolean, 'Sec', 'New', '', 0, False);
  Check('True, key missing', Base, opBoolean, 'Sec', 'New', '', 0, True);

  Writeln('-- ReadBoolean');
  Prepare(Base);
  CheckRead('Bool', False);
  CheckRead('Zero', True);
  CheckRead('Two', False);
  CheckRead('Neg', False);
  CheckRead('Text', False);
  CheckRead('Text', True);
  CheckRead('Empty', True);
  CheckRead('Missing', False);
  CheckRead('Missing', True);
  Writeln('reading leaves the file unchanged: ', Ok(SameBytes(FileBytes(Path), Base)));

  Writeln('-- the class library''s TIniFile underneath');
  CheckWrittenAtOnce;
  CheckBytes;
  CheckWriteError;
  CheckSameClass;
  RemoveFile(Path);
end.
