{ Morvane_common: the INI-file class that every unit written by the
  Morvane generator names in its uses clause (the default UseUnit setting).

  TIniFileMine is an INI file (the profile format: "[section]" lines and
  "key=value" lines) with write-only-if-changed operations: a key that
  already holds the value is not written, so saving unchanged values leaves
  the file exactly as it was, byte for byte. It derives from the class
  library's TCustomIniFile and reads and writes the file itself:
  - the file is read once, by the constructor; a missing file (or a folder
    in its place) reads as empty and is only created by a save;
  - section and key names match without regard to ASCII letter case; the
    first of duplicate keys wins, and a section may be split over several
    "[name]" headers; keys above the first header belong to no section;
  - values are read without the blanks and tabs around them and without
    one pair of enclosing quotes (" or '); a line whose first non-blank
    character is ";" is a comment; a line ends at LF or CR LF;
  - a write changes only its own line: an existing key keeps its spelling
    and its line end, a new key goes after the last non-blank line of its
    section, a new section goes at the end; every other line (comments,
    text after a header, lines without "=", blank lines) is kept byte for
    byte, and new lines end with CR LF;
  - writes are kept in memory and saved together by UpdateFile or Free:
    the whole file goes to a temporary file in the same folder, which then
    replaces the old one in one step, so a save that fails (a full disk)
    leaves the old file whole and raises EInOutError naming the file; a
    file reached through a symbolic link is replaced where it is, and the
    link stays; an object that wrote nothing never touches the file. Free
    raises an error of the save only after the object is released, so a
    generated iniWrite (Create, the writes, Free) leaks nothing.

  Boolean values are stored as the integers 1 (true) and 0 (false); any
  non-zero number reads as true, and text that is not a number reads as the
  default. Generated units call these as Readboolean and CheckWriteboolean
  (Pascal names ignore letter case).

  Every numeric and text type that a definition file may name has its pair
  Read<Type> and CheckWrite<Type>, so that generated calls such as
  Readdouble and CheckWritedouble resolve:
  - whole numbers (Shortint, Smallint, Longint, Int64, Byte, Word, Cardinal,
    Longword, QWord) are stored in decimal; a stored text that is no whole
    number, or one outside the type's range, reads as the default
    (ReadInteger and ReadInt64 are the class library's own);
  - real numbers (Single, Double, Extended, Real) are stored with a point as
    decimal separator whatever the locale, in the fewest digits that read
    back as exactly the same value; Nan, +Inf and -Inf are stored as such; a
    stored text that is no number, or a finite number too large for the
    type, reads as the default;
  - Currency is stored as a plain decimal with up to four decimals
    ("-12.5"); more decimals are rounded half away from zero, and any other
    text, or a value outside the type's range, reads as the default;
  - the text types are stored like string; UnicodeString and WideString as
    UTF-8 so that every character survives, UTF8String as its bytes. A text
    that would not read back as written (blanks or control characters at
    either end, or enclosed in a pair of quotes) is stored between double
    quotes, which the read takes off again; every other text is stored as it
    is. A line break (CR or LF) cannot stand in an INI value: such a text
    is not written (the key keeps what it held), the other writes go on,
    and the save (UpdateFile or Free) raises EIniLineBreak naming every key
    that was refused, after saving everything else;
  - the fixed-size whole numbers (Int8, Int16, Int32, UInt8, UInt16, UInt32,
    UInt64, NativeInt, NativeUInt) are stored as the types they stand for;
  - LongBool, ByteBool and WordBool are stored as Boolean is (1 and 0);
  - Char, AnsiChar and WideChar are stored as a text of that one character
    (WideChar as UTF-8); a stored text that is not one character reads as
    the default;
  - TDateTime is stored as ISO 8601 text to the millisecond,
    "2026-12-14T10:30:00.000", whatever the locale; reading gives exactly
    the stored millisecond. A value outside the years 1 to 9999 (or Nan,
    or an infinity) is stored as a number, as Double is. A date alone
    ("2026-12-14") and a time without milliseconds read as well; any other
    text reads as the default.
  A CheckWrite writes only when the key does not already hold that value (a
  real number: the same bits, or Nan for Nan).

  Compile with fpc -Mdelphi (the unit sets the mode itself as well). }
unit Morvane_common;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

interface

uses
  SysUtils,
  Classes,
  IniFiles;

type
  { The text type of captions, as the visual class libraries name it, so
    that units with TCaption fields compile without them. }
  TCaption = type string;

  { Raised by the save of TIniFileMine (UpdateFile or Free) when a text
    write was refused because its value holds a line break, which an INI
    file cannot hold; the message names the section and key of each, one
    line each. WriteString raises it at once. }
  EIniLineBreak = class(Exception);

  TIniFileMine = class(TCustomIniFile)
  private
    type
      { One line of the file: its text, its line end (#10, #13#10, or none
        for a last line without one), what kind of line it is, and the
        trimmed name of a header or key. Lines are linked in file order, so
        that a new line goes in without moving the others. }
      TLine = record
        Text: string;
        Ending: string;
        Name: string;
        Kind: Integer;
        Next: Integer;
      end;
      { A section as asked about: the key lines of all its blocks in file
        order, a hash table of them (the place in Keys + 1 of the first key
        of each name; 0: empty), and the line after which a new key goes
        (-1: no such section). }
      TSection = record
        Name: string;
        Keys: array of Integer;
        KeyCount: Integer;
        Slots: array of Integer;
        InsertAfter: Integer;
      end;
    const
      { The kinds of line. }
      LineBlank = 0;
      LineHeader = 1;
      LineKey = 2;
      LineOther = 3;
    var
      FLines: array of TLine;
      FLineCount: Integer;
      FFirst: Integer;
      FLast: Integer;
      FSections: array of TSection;
      FChanged: Boolean;
      { Messages of the text writes refused since the last save. }
      FRefused: string;
      { An error of the save in Destroy, raised once the object is freed. }
      FPendingClass: ExceptClass;
      FPendingMessage: string;
    procedure Load;
    function AddLine(const Text, Ending: string; After: Integer): Integer;
    function FindSection(const Section: string): Integer;
    function FindKey(const Section, Key: string; out Sec: Integer): Integer;
    procedure ListKey(Sec, Line: Integer);
    procedure AddKey(Sec, Line: Integer);
    procedure IndexKeys(Sec: Integer);
    function IndexKey(Sec, Place: Integer): Boolean;
    procedure Forget;
    procedure Unlink(const Section, Ident: string; WholeSection: Boolean);
    procedure Save;
    procedure Refuse(const Section, Key: string);
  public
{$IFDEF FPC}
    constructor Create(const AFileName: string; AOptions: TIniFileOptions = []); override;
{$ELSE}
    constructor Create(const FileName: string);
{$ENDIF}
    destructor Destroy; override;
    procedure FreeInstance; override;

    function ReadString(const Section, Ident, Default: string): string; override;
    { Raises EIniLineBreak for a LF in Value; a CR stays in the value. }
    procedure WriteString(const Section, Ident, Value: string); override;
    procedure ReadSection(const Section: string; Strings: TStrings); override;
    procedure ReadSections(Strings: TStrings); override;
{$IFDEF FPC}
    procedure ReadSectionValues(const Section: string; Strings: TStrings;
      Options: TSectionValuesOptions); overload; override;
{$ELSE}
    procedure ReadSectionValues(const Section: string; Strings: TStrings); override;
{$ENDIF}
    function SectionExists(const Section: string): Boolean; override;
    function ValueExists(const Section, Ident: string): Boolean; override;
    procedure EraseSection(const Section: string); override;
    procedure DeleteKey(const Section, Ident: string); override;
    { Saves the writes made since the last save, if any, then raises
      EIniLineBreak for the text writes that were refused. }
    procedure UpdateFile; override;

    { Writes Value under Key only when the file does not already hold
      exactly that integer there. }
    procedure CheckWriteInteger(const Section, Key: string; Value: Integer);
    { Writes Value under Key only when the file does not already hold
      exactly that text there (letter case counts). Quoted when it would
      not read back otherwise; EIniLineBreak for a CR or LF in Value. }
    procedure CheckWriteString(const Section, Key, Value: string);
    { Reads Key as an integer: non-zero is true; a missing key or a value
      that is not a number gives Default. }
    function ReadBoolean(const Section, Key: string; Default: Boolean): Boolean;
    { Writes 1 or 0 under Key only when the file does not already hold
      exactly that integer there. }
    procedure CheckWriteBoolean(const Section, Key: string; Value: Boolean);

    { Whole numbers: Default for a missing key, a text that is no whole
      number, or a number outside the type's range. The writes store the
      decimal only when the key does not already hold that number. }
    function ReadShortint(const Section, Key: string; Default: ShortInt): ShortInt;
    procedure CheckWriteShortint(const Section, Key: string; Value: ShortInt);
    function ReadSmallint(const Section, Key: string; Default: SmallInt): SmallInt;
    procedure CheckWriteSmallint(const Section, Key: string; Value: SmallInt);
    function ReadLongint(const Section, Key: string; Default: LongInt): LongInt;
    procedure CheckWriteLongint(const Section, Key: string; Value: LongInt);
    { ReadInt64 is the class library's. }
    procedure CheckWriteInt64(const Section, Key: string; Value: Int64);
    function ReadByte(const Section, Key: string; Default: Byte): Byte;
    procedure CheckWriteByte(const Section, Key: string; Value: Byte);
    function ReadWord(const Section, Key: string; Default: Word): Word;
    procedure CheckWriteWord(const Section, Key: string; Value: Word);
    function ReadCardinal(const Section, Key: string; Default: Cardinal): Cardinal;
    procedure CheckWriteCardinal(const Section, Key: string; Value: Cardinal);
    function ReadLongword(const Section, Key: string; Default: LongWord): LongWord;
    procedure CheckWriteLongword(const Section, Key: string; Value: LongWord);
    function ReadQWord(const Section, Key: string; Default: QWord): QWord;
    procedure CheckWriteQWord(const Section, Key: string; Value: QWord);

    { Real numbers, with a point as decimal separator: Default for a missing
      key, a text that is no number, or a finite number too large for the
      type. The writes store the fewest digits that read back as the same
      value, only when the key does not already hold that value. }
    function ReadSingle(const Section, Key: string; Default: Single): Single;
    procedure CheckWriteSingle(const Section, Key: string; Value: Single);
    function ReadDouble(const Section, Key: string; Default: Double): Double;
    procedure CheckWriteDouble(const Section, Key: string; Value: Double);
    function ReadExtended(const Section, Key: string; Default: Extended): Extended;
    procedure CheckWriteExtended(const Section, Key: string; Value: Extended);
    function ReadReal(const Section, Key: string; Default: Real): Real;
    procedure CheckWriteReal(const Section, Key: string; Value: Real);
    { Currency as a plain decimal ("-12.5"): Default for a missing key, any
      other text, or a value outside the type's range. }
    function ReadCurrency(const Section, Key: string; Default: Currency): Currency;
    procedure CheckWriteCurrency(const Section, Key: string; Value: Currency);

    { Text types, stored like string (letter case counts in the writes). }
    function ReadAnsiString(const Section, Key: string; const Default: AnsiString): AnsiString;
    procedure CheckWriteAnsiString(const Section, Key: string; const Value: AnsiString);
    function ReadShortString(const Section, Key: string; const Default: ShortString): ShortString;
    procedure CheckWriteShortString(const Section, Key: string; const Value: ShortString);
    function ReadRawByteString(const Section, Key: string; const Default: RawByteString): RawByteString;
    procedure CheckWriteRawByteString(const Section, Key: string; const Value: RawByteString);
    function ReadTFileName(const Section, Key: string; const Default: TFileName): TFileName;
    procedure CheckWriteTFileName(const Section, Key: string; const Value: TFileName);
    function ReadTCaption(const Section, Key: string; const Default: TCaption): TCaption;
    procedure CheckWriteTCaption(const Section, Key: string; const Value: TCaption);
    { Stored as their UTF-8 bytes, whatever the system's code page. }
    function ReadUTF8String(const Section, Key: string; const Default: UTF8String): UTF8String;
    procedure CheckWriteUTF8String(const Section, Key: string; const Value: UTF8String);
    function ReadUnicodeString(const Section, Key: string; const Default: UnicodeString): UnicodeString;
    procedure CheckWriteUnicodeString(const Section, Key: string; const Value: UnicodeString);
    function ReadWideString(const Section, Key: string; const Default: WideString): WideString;
    procedure CheckWriteWideString(const Section, Key: string; const Value: WideString);

    { The fixed-size whole numbers, stored as the types they stand for. }
    function ReadInt8(const Section, Key: string; Default: Int8): Int8;
    procedure CheckWriteInt8(const Section, Key: string; Value: Int8);
    function ReadInt16(const Section, Key: string; Default: Int16): Int16;
    procedure CheckWriteInt16(const Section, Key: string; Value: Int16);
    function ReadInt32(const Section, Key: string; Default: Int32): Int32;
    procedure CheckWriteInt32(const Section, Key: string; Value: Int32);
    function ReadUInt8(const Section, Key: string; Default: UInt8): UInt8;
    procedure CheckWriteUInt8(const Section, Key: string; Value: UInt8);
    function ReadUInt16(const Section, Key: string; Default: UInt16): UInt16;
    procedure CheckWriteUInt16(const Section, Key: string; Value: UInt16);
    function ReadUInt32(const Section, Key: string; Default: UInt32): UInt32;
    procedure CheckWriteUInt32(const Section, Key: string; Value: UInt32);
    function ReadUInt64(const Section, Key: string; Default: UInt64): UInt64;
    procedure CheckWriteUInt64(const Section, Key: string; Value: UInt64);
    function ReadNativeInt(const Section, Key: string; Default: NativeInt): NativeInt;
    procedure CheckWriteNativeInt(const Section, Key: string; Value: NativeInt);
    function ReadNativeUInt(const Section, Key: string; Default: NativeUInt): NativeUInt;
    procedure CheckWriteNativeUInt(const Section, Key: string; Value: NativeUInt);

    { The other boolean types, stored as Boolean (1 or 0). }
    function ReadLongBool(const Section, Key: string; Default: LongBool): LongBool;
    procedure CheckWriteLongBool(const Section, Key: string; Value: LongBool);
    function ReadByteBool(const Section, Key: string; Default: ByteBool): ByteBool;
    procedure CheckWriteByteBool(const Section, Key: string; Value: ByteBool);
    function ReadWordBool(const Section, Key: string; Default: WordBool): WordBool;
    procedure CheckWriteWordBool(const Section, Key: string; Value: WordBool);

    { One character: Default for a missing key or a stored text that is not
      one character. WideChar as UTF-8. }
    function ReadChar(const Section, Key: string; Default: Char): Char;
    procedure CheckWriteChar(const Section, Key: string; Value: Char);
    function ReadAnsiChar(const Section, Key: string; Default: AnsiChar): AnsiChar;
    procedure CheckWriteAnsiChar(const Section, Key: string; Value: AnsiChar);
    function ReadWideChar(const Section, Key: string; Default: WideChar): WideChar;
    procedure CheckWriteWideChar(const Section, Key: string; Value: WideChar);

    { ISO 8601 text to the millisecond ("2026-12-14T10:30:00.000"): Default
      for a missing key or a text that is no date and time. }
    function ReadTDateTime(const Section, Key: string; Default: TDateTime): TDateTime;
    procedure CheckWriteTDateTime(const Section, Key: string; Value: TDateTime);
  end;

implementation

uses
{$IFDEF MSWINDOWS}
  Windows,
{$ENDIF}
{$IFDEF FPC}
{$IFDEF UNIX}
  BaseUnix,
{$ENDIF}
{$ENDIF}
  Math;

{ --- The file --- }

const
  CrLf = #13#10;

function IsBlank(C: Char): Boolean;
begin
  Result := (C = ' ') or (C = #9);
end;

{ S without the blanks and tabs at either end. }
function TrimBlanks(const S: string): string;
var
  First, Last: Integer;
begin
  First := 1;
  Last := Length(S);
  while (First <= Last) and IsBlank(S[First]) do
    Inc(First);
  while (Last >= First) and IsBlank(S[Last]) do
    Dec(Last);
  Result := Copy(S, First, Last - First + 1);
end;

{ Names are the same when they differ at most in ASCII letter case. }
function SameName(const A, B: string): Boolean;
var
  I: Integer;
  X, Y: Char;
begin
  Result := False;
  if Length(A) <> Length(B) then
    Exit;
  for I := 1 to Length(A) do
  begin
    X := A[I];
    Y := B[I];
    if X <> Y then
    begin
      if (X >= 'A') and (X <= 'Z') then
        X := Chr(Ord(X) + 32);
      if (Y >= 'A') and (Y <= 'Z') then
        Y := Chr(Ord(Y) + 32);
      if X <> Y then
        Exit;
    end;
  end;
  Result := True;
end;

{ The hash of a name, ASCII letter case aside (FNV-1a). }
{$PUSH}
{$Q-}
{$R-}
function NameHash(const S: string): Cardinal;
var
  I: Integer;
  C: Cardinal;
begin
  Result := 2166136261;
  for I := 1 to Length(S) do
  begin
    C := Ord(S[I]);
    if (C >= Ord('A')) and (C <= Ord('Z')) then
      Inc(C, 32);
    Result := (Result xor C) * 16777619;
  end;
end;
{$POP}

{ What kind of line Text is, and the name of a header or key: a header's
  first non-blank character is "[", its name what stands up to "]" (or the
  end), trimmed; a key line is any other line with "=" whose first
  non-blank character is not ";", its name what stands before the first
  "=", trimmed; a blank line holds blanks and tabs only. }
procedure ClassifyLine(var Line: TIniFileMine.TLine);
var
  I, Close, Equals: Integer;
begin
  Line.Name := '';
  I := 1;
  while (I <= Length(Line.Text)) and IsBlank(Line.Text[I]) do
    Inc(I);
  if I > Length(Line.Text) then
    Line.Kind := TIniFileMine.LineBlank
  else if Line.Text[I] = '[' then
  begin
    Line.Kind := TIniFileMine.LineHeader;
    Close := I + 1;
    while (Close <= Length(Line.Text)) and (Line.Text[Close] <> ']') do
      Inc(Close);
    Line.Name := TrimBlanks(Copy(Line.Text, I + 1, Close - I - 1));
  end
  else
  begin
    Equals := Pos('=', Line.Text);
    if (Line.Text[I] = ';') or (Equals = 0) then
      Line.Kind := TIniFileMine.LineOther
    else
    begin
      Line.Kind := TIniFileMine.LineKey;
      Line.Name := TrimBlanks(Copy(Line.Text, I, Equals - I));
    end;
  end;
end;

{ The value of a key line: what follows the first "=", without the blanks
  around it and without one pair of enclosing quotes. }
function ValueOfLine(const Text: string): string;
var
  Last: Integer;
begin
  Result := TrimBlanks(Copy(Text, Pos('=', Text) + 1, MaxInt));
  Last := Length(Result);
  if (Last >= 2) and ((Result[1] = '"') or (Result[1] = '''')) and (Result[Last] = Result[1]) then
    Result := Copy(Result, 2, Last - 2);
end;

{ The system's words for the last failed call. }
function LastSystemError: string;
begin
{$IFDEF FPC}
  Result := SysErrorMessage(GetLastOSError);
{$ELSE}
  Result := SysErrorMessage(GetLastError);
{$ENDIF}
end;

function LineBreakMessage(const Section, Key: string): string;
begin
  Result := Format(
    'The value of key "%s" in section "%s" holds a line break, which an INI file cannot keep',
    [Key, Section]);
end;

{$IFDEF FPC}
constructor TIniFileMine.Create(const AFileName: string; AOptions: TIniFileOptions);
begin
  inherited Create(AFileName, AOptions);
  Load;
end;
{$ELSE}
constructor TIniFileMine.Create(const FileName: string);
begin
  inherited Create(FileName);
  Load;
end;
{$ENDIF}

{ Reads the whole file and splits it into lines; a missing file, or a
  folder in its place, reads as empty. }
procedure TIniFileMine.Load;
var
  Handle: THandle;
  Bytes: RawByteString;
  Size, Got, Start, I: Integer;
  Text: string;
begin
  FFirst := -1;
  FLast := -1;
  FLineCount := 0;
  if (FileName = '') or DirectoryExists(FileName) or not FileExists(FileName) then
    Exit;
  Handle := FileOpen(FileName, fmOpenRead or fmShareDenyNone);
  if Handle = THandle(-1) then
    raise EInOutError.CreateFmt('Cannot read %s: %s', [FileName, LastSystemError]);
  try
    Size := FileSeek(Handle, 0, 2);
    FileSeek(Handle, 0, 0);
    SetLength(Bytes, Max(Size, 0));
    Got := 0;
    while Got < Size do
    begin
      I := FileRead(Handle, Bytes[Got + 1], Size - Got);
      if I < 0 then
        raise EInOutError.CreateFmt('Cannot read %s: %s', [FileName, LastSystemError]);
      if I = 0 then
        Break;
      Inc(Got, I);
    end;
    SetLength(Bytes, Got);
  finally
    FileClose(Handle);
  end;
  SetCodePage(Bytes, DefaultSystemCodePage, False);
  Text := string(Bytes);
  Start := 1;
  while Start <= Length(Text) do
  begin
    I := Start;
    while (I <= Length(Text)) and (Text[I] <> #10) do
      Inc(I);
    if I > Length(Text) then
    begin
      AddLine(Copy(Text, Start, I - Start), '', FLast);
      Break;
    end;
    if (I > Start) and (Text[I - 1] = #13) then
      AddLine(Copy(Text, Start, I - 1 - Start), CrLf, FLast)
    else
      AddLine(Copy(Text, Start, I - Start), #10, FLast);
    Start := I + 1;
  end;
end;

{ A new line after line After (-1: at the start), linked in; its index. }
function TIniFileMine.AddLine(const Text, Ending: string; After: Integer): Integer;
begin
  if FLineCount = Length(FLines) then
    SetLength(FLines, Max(16, 2 * FLineCount));
  Result := FLineCount;
  Inc(FLineCount);
  FLines[Result].Text := Text;
  FLines[Result].Ending := Ending;
  ClassifyLine(FLines[Result]);
  if After < 0 then
  begin
    FLines[Result].Next := FFirst;
    FFirst := Result;
  end
  else
  begin
    FLines[Result].Next := FLines[After].Next;
    FLines[After].Next := Result;
  end;
  if FLines[Result].Next < 0 then
    FLast := Result;
end;

{ The index in FSections of the section named Section, found by one pass
  over the file the first time it is asked about. }
function TIniFileMine.FindSection(const Section: string): Integer;
var
  Line, Block, I: Integer;
  Inside: Boolean;
begin
  for I := 0 to Length(FSections) - 1 do
    if SameName(FSections[I].Name, Section) then
      Exit(I);
  Result := Length(FSections);
  SetLength(FSections, Result + 1);
  FSections[Result].Name := Section;
  FSections[Result].KeyCount := 0;
  FSections[Result].InsertAfter := -1;
  Inside := False;
  Block := 0;
  Line := FFirst;
  while Line >= 0 do
  begin
    case FLines[Line].Kind of
      TIniFileMine.LineHeader:
        begin
          Inside := SameName(FLines[Line].Name, Section);
          if Inside then
          begin
            Inc(Block);
            if Block = 1 then
              FSections[Result].InsertAfter := Line;
          end;
        end;
      TIniFileMine.LineKey, TIniFileMine.LineOther:
        if Inside then
        begin
          if Block = 1 then
            FSections[Result].InsertAfter := Line;
          if FLines[Line].Kind = TIniFileMine.LineKey then
            ListKey(Result, Line);
        end;
    end;
    Line := FLines[Line].Next;
  end;
  IndexKeys(Result);
end;

{ Puts the key at Keys[Place] into the section's table unless a key of its
  name is there already; False then. }
function TIniFileMine.IndexKey(Sec, Place: Integer): Boolean;
var
  Slot, Mask: Integer;
begin
  Result := False;
  with FSections[Sec] do
  begin
    Mask := Length(Slots) - 1;
    Slot := Integer(NameHash(FLines[Keys[Place]].Name) and Cardinal(Mask));
    while Slots[Slot] <> 0 do
    begin
      if SameName(FLines[Keys[Slots[Slot] - 1]].Name, FLines[Keys[Place]].Name) then
        Exit;
      Slot := (Slot + 1) and Mask;
    end;
    Slots[Slot] := Place + 1;
  end;
  Result := True;
end;

{ Makes the section's table anew, four slots or more per key; the first
  key of a name wins. }
procedure TIniFileMine.IndexKeys(Sec: Integer);
var
  Size, I: Integer;
begin
  Size := 16;
  while Size < 4 * FSections[Sec].KeyCount do
    Size := Size * 2;
  FSections[Sec].Slots := nil;
  SetLength(FSections[Sec].Slots, Size);
  for I := 0 to FSections[Sec].KeyCount - 1 do
    IndexKey(Sec, I);
end;

{ Puts a key line at the end of the section's list of keys (not into its
  table: IndexKey, IndexKeys). }
procedure TIniFileMine.ListKey(Sec, Line: Integer);
begin
  with FSections[Sec] do
  begin
    if KeyCount = Length(Keys) then
      SetLength(Keys, Max(8, 2 * KeyCount));
    Keys[KeyCount] := Line;
    Inc(KeyCount);
  end;
end;

{ A key line that a write added to the section, listed and put into its
  table. }
procedure TIniFileMine.AddKey(Sec, Line: Integer);
begin
  ListKey(Sec, Line);
  if 2 * FSections[Sec].KeyCount > Length(FSections[Sec].Slots) then
    IndexKeys(Sec)
  else
    IndexKey(Sec, FSections[Sec].KeyCount - 1);
end;

{ The line of Key in Section (the first of its name), or -1; Sec is the
  section's index in FSections. }
function TIniFileMine.FindKey(const Section, Key: string; out Sec: Integer): Integer;
var
  Slot, Mask: Integer;
begin
  Sec := FindSection(Section);
  with FSections[Sec] do
  begin
    Mask := Length(Slots) - 1;
    Slot := Integer(NameHash(Key) and Cardinal(Mask));
    while Slots[Slot] <> 0 do
    begin
      if SameName(FLines[Keys[Slots[Slot] - 1]].Name, Key) then
        Exit(Keys[Slots[Slot] - 1]);
      Slot := (Slot + 1) and Mask;
    end;
  end;
  Result := -1;
end;

{ Forgets the sections asked about (after lines were taken out). }
procedure TIniFileMine.Forget;
begin
  SetLength(FSections, 0);
end;

function TIniFileMine.ReadString(const Section, Ident, Default: string): string;
var
  Sec, Line: Integer;
begin
  Line := FindKey(Section, Ident, Sec);
  if Line < 0 then
    Result := Default
  else
    Result := ValueOfLine(FLines[Line].Text);
end;

procedure TIniFileMine.WriteString(const Section, Ident, Value: string);
var
  Sec, Line: Integer;
begin
  if Pos(#10, Value) > 0 then
    raise EIniLineBreak.Create(LineBreakMessage(Section, Ident));
  Line := FindKey(Section, Ident, Sec);
  if Line >= 0 then
  begin
    { The stored spelling of the key stays; so does the line end, except
      that a value ending in CR before a lone LF would read back as a
      CR LF line end, without its CR. }
    FLines[Line].Text := FLines[Line].Name + '=' + Value;
    if (Value <> '') and (Value[Length(Value)] = #13) and (FLines[Line].Ending = #10) then
      FLines[Line].Ending := CrLf;
  end
  else
  begin
    { A last line without a line end gets one when lines are added. }
    if (FLast >= 0) and (FLines[FLast].Ending = '') then
      FLines[FLast].Ending := CrLf;
    if FSections[Sec].InsertAfter < 0 then
      FSections[Sec].InsertAfter := AddLine('[' + Section + ']', CrLf, FLast);
    Line := AddLine(Ident + '=' + Value, CrLf, FSections[Sec].InsertAfter);
    FSections[Sec].InsertAfter := Line;
    AddKey(Sec, Line);
  end;
  FChanged := True;
end;

procedure TIniFileMine.ReadSection(const Section: string; Strings: TStrings);
var
  Sec, I, Other: Integer;
begin
  Strings.BeginUpdate;
  try
    Strings.Clear;
    Sec := FindSection(Section);
    for I := 0 to FSections[Sec].KeyCount - 1 do
      if FindKey(Section, FLines[FSections[Sec].Keys[I]].Name, Other) = FSections[Sec].Keys[I] then
        Strings.Add(FLines[FSections[Sec].Keys[I]].Name);
  finally
    Strings.EndUpdate;
  end;
end;

procedure TIniFileMine.ReadSections(Strings: TStrings);
var
  Line, I: Integer;
  Seen: Boolean;
begin
  Strings.BeginUpdate;
  try
    Strings.Clear;
    Line := FFirst;
    while Line >= 0 do
    begin
      if FLines[Line].Kind = TIniFileMine.LineHeader then
      begin
        Seen := False;
        for I := 0 to Strings.Count - 1 do
          if SameName(Strings[I], FLines[Line].Name) then
          begin
            Seen := True;
            Break;
          end;
        if not Seen then
          Strings.Add(FLines[Line].Name);
      end;
      Line := FLines[Line].Next;
    end;
  finally
    Strings.EndUpdate;
  end;
end;

{$IFDEF FPC}
procedure TIniFileMine.ReadSectionValues(const Section: string; Strings: TStrings;
  Options: TSectionValuesOptions);
{$ELSE}
procedure TIniFileMine.ReadSectionValues(const Section: string; Strings: TStrings);
{$ENDIF}
var
  Keys: TStringList;
  I: Integer;
begin
  Keys := TStringList.Create;
  try
    ReadSection(Section, Keys);
    Strings.BeginUpdate;
    try
      Strings.Clear;
      for I := 0 to Keys.Count - 1 do
        Strings.Add(Keys[I] + '=' + ReadString(Section, Keys[I], ''));
    finally
      Strings.EndUpdate;
    end;
  finally
    Keys.Free;
  end;
end;

function TIniFileMine.SectionExists(const Section: string): Boolean;
var
  Sec: Integer;
begin
  Sec := FindSection(Section);  { which may grow FSections }
  Result := FSections[Sec].KeyCount > 0;
end;

function TIniFileMine.ValueExists(const Section, Ident: string): Boolean;
var
  Sec: Integer;
begin
  Result := FindKey(Section, Ident, Sec) >= 0;
end;

{ Takes out the lines of the key Ident in Section, or, when Ident is empty
  and WholeSection is set, every line of the section, headers included. }
procedure TIniFileMine.Unlink(const Section, Ident: string; WholeSection: Boolean);
var
  Line, Previous: Integer;
  Inside, Drop: Boolean;
begin
  Inside := False;
  Previous := -1;
  Line := FFirst;
  while Line >= 0 do
  begin
    if FLines[Line].Kind = TIniFileMine.LineHeader then
      Inside := SameName(FLines[Line].Name, Section);
    if WholeSection then
      Drop := Inside
    else
      Drop := Inside and (FLines[Line].Kind = TIniFileMine.LineKey) and SameName(FLines[Line].Name, Ident);
    if Drop then
    begin
      if Previous < 0 then
        FFirst := FLines[Line].Next
      else
        FLines[Previous].Next := FLines[Line].Next;
      FChanged := True;
    end
    else
      Previous := Line;
    Line := FLines[Line].Next;
  end;
  FLast := Previous;
  Forget;
end;

procedure TIniFileMine.EraseSection(const Section: string);
begin
  Unlink(Section, '', True);
end;

procedure TIniFileMine.DeleteKey(const Section, Ident: string);
begin
  Unlink(Section, Ident, False);
end;

{$IFDEF FPC}
{$IFDEF UNIX}
{ The file that Path names through any symbolic links: a save replaces
  that file, and the links stay. }
function LinkTarget(const Path: string): string;
var
  Info: Stat;
  Buffer: array[0..4095] of Char;
  Count, Hops: Integer;
  Target: string;
begin
  Result := Path;
  Hops := 0;
  while (Hops < 40) and (FpLStat(Result, Info) = 0) and fpS_ISLNK(Info.st_mode) do
  begin
    Count := FpReadLink(PChar(Result), @Buffer[0], SizeOf(Buffer) - 1);
    if Count <= 0 then
      Exit;
    SetString(Target, PChar(@Buffer[0]), Count);
    if Target[1] <> '/' then
      Target := ExtractFilePath(Result) + Target;
    Result := Target;
    Inc(Hops);
  end;
end;
{$ENDIF}
{$ENDIF}

{ Writes the file to a temporary file beside it, on the disk, and puts it
  in the old one's place in one step; on any failure the temporary file
  goes and the old file stays as it was. A file reached through a symbolic
  link is replaced where it is, and the link stays. }
procedure TIniFileMine.Save;
var
  Text: string;
  Bytes: RawByteString;
  Size, Line, At, Done, Count: Integer;
  Target, Temp, Reason: string;
  Handle: THandle;
  Written: Boolean;
{$IFDEF FPC}
{$IFDEF UNIX}
  Info: Stat;
{$ENDIF}
{$ENDIF}
begin
  Size := 0;
  Line := FFirst;
  while Line >= 0 do
  begin
    Inc(Size, Length(FLines[Line].Text) + Length(FLines[Line].Ending));
    Line := FLines[Line].Next;
  end;
  SetLength(Text, Size);
  At := 1;
  Line := FFirst;
  while Line >= 0 do
  begin
    Count := Length(FLines[Line].Text);
    if Count > 0 then
      Move(FLines[Line].Text[1], Text[At], Count * SizeOf(Char));
    Inc(At, Count);
    Count := Length(FLines[Line].Ending);
    if Count > 0 then
      Move(FLines[Line].Ending[1], Text[At], Count * SizeOf(Char));
    Inc(At, Count);
    Line := FLines[Line].Next;
  end;
  Bytes := RawByteString(Text);

  Target := FileName;
{$IFDEF FPC}
{$IFDEF UNIX}
  Target := LinkTarget(FileName);
{$ENDIF}
{$ENDIF}
  Temp := ExtractFilePath(ExpandFileName(Target)) + '.' + ExtractFileName(Target) + '.' +
{$IFDEF FPC}
    IntToStr(GetProcessID)
{$ELSE}
    IntToStr(GetCurrentProcessId)
{$ENDIF}
    + '.tmp';
  Written := False;
  Reason := '';
  Handle := FileCreate(Temp);
  if Handle = THandle(-1) then
    Reason := LastSystemError
  else
  begin
    try
      Done := 0;
      while Done < Length(Bytes) do
      begin
        Count := FileWrite(Handle, Bytes[Done + 1], Length(Bytes) - Done);
        if Count <= 0 then
        begin
          Reason := LastSystemError;
          Break;
        end;
        Inc(Done, Count);
      end;
      if Reason = '' then
{$IFDEF FPC}
        if not FileFlush(Handle) then
          Reason := LastSystemError;
{$ELSE}
{$IFDEF MSWINDOWS}
        if not FlushFileBuffers(Handle) then
          Reason := LastSystemError;
{$ENDIF}
{$ENDIF}
    finally
      FileClose(Handle);
    end;
    if Reason = '' then
    begin
{$IFDEF FPC}
{$IFDEF UNIX}
      { The new file keeps the old one's permissions. }
      if FpStat(Target, Info) = 0 then
        FpChmod(Temp, Info.st_mode and &7777);
{$ENDIF}
{$ENDIF}
{$IFDEF MSWINDOWS}
      Written := MoveFileEx(PChar(Temp), PChar(Target),
        MOVEFILE_REPLACE_EXISTING or MOVEFILE_WRITE_THROUGH);
{$ELSE}
      Written := RenameFile(Temp, Target);
{$ENDIF}
      if not Written then
        Reason := LastSystemError;
    end;
    if not Written then
      DeleteFile(Temp);
  end;
  if not Written then
    raise EInOutError.CreateFmt('Cannot write %s: %s', [FileName, Reason]);
  FChanged := False;
end;

procedure TIniFileMine.Refuse(const Section, Key: string);
begin
  if FRefused <> '' then
    FRefused := FRefused + sLineBreak;
  FRefused := FRefused + LineBreakMessage(Section, Key);
end;

procedure TIniFileMine.UpdateFile;
var
  Refused: string;
begin
  if FChanged then
    Save;
  if FRefused <> '' then
  begin
    Refused := FRefused;
    FRefused := '';
    raise EIniLineBreak.Create(Refused);
  end;
end;

{ A failed save, or a refused write, is raised by FreeInstance once the
  object is gone, so that raising it leaks nothing. }
destructor TIniFileMine.Destroy;
begin
  try
    UpdateFile;
  except
    on E: Exception do
    begin
      FPendingClass := ExceptClass(E.ClassType);
      FPendingMessage := E.Message;
    end;
  end;
  inherited Destroy;
end;

procedure TIniFileMine.FreeInstance;
var
  Pending: ExceptClass;
  Message: string;
begin
  Pending := FPendingClass;
  Message := FPendingMessage;
  FPendingMessage := '';
  inherited FreeInstance;
  if Pending <> nil then
    raise Pending.Create(Message);
end;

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

{ The text to store for Value so that reading it gives Value again: the
  reader takes blanks off both ends and one pair of enclosing quotes off;
  a text with blanks or control characters at either end, or enclosed in a
  pair of quotes, goes between double quotes. False for a line break (CR or
  LF), which would end the line. }
function StoredText(const Value: string; out Stored: string): Boolean;
var
  Last: Integer;
begin
  Result := (Pos(#10, Value) = 0) and (Pos(#13, Value) = 0);
  Stored := Value;
  Last := Length(Value);
  if Last = 0 then
    Exit;
  if (Value[1] <= ' ') or (Value[Last] <= ' ') or
     ((Last > 1) and ((Value[1] = '"') or (Value[1] = '''')) and (Value[Last] = Value[1])) then
    Stored := '"' + Value + '"';
end;

procedure TIniFileMine.CheckWriteString(const Section, Key, Value: string);
var
  Stored: string;
begin
  if ReadString(Section, Key, Value + '1') = Value then
    Exit;
  if StoredText(Value, Stored) then
    WriteString(Section, Key, Stored)
  else
    Refuse(Section, Key);
end;

function TIniFileMine.ReadBoolean(const Section, Key: string; Default: Boolean): Boolean;
begin
  Result := ReadInteger(Section, Key, Ord(Default)) <> 0;
end;

procedure TIniFileMine.CheckWriteBoolean(const Section, Key: string; Value: Boolean);
begin
  CheckWriteInteger(Section, Key, Ord(Value));
end;

{ --- Whole numbers --- }

{ S as a whole number from Low to High (Val's notation: decimal, or $hex). }
function TextToSigned(const S: string; Low, High: Int64; out Value: Int64): Boolean;
var
  Code: Integer;
begin
  Val(S, Value, Code);
  Result := (S <> '') and (Code = 0) and (Value >= Low) and (Value <= High);
end;

{ S as a whole number from 0 to High; a sign "-" is never one. }
function TextToUnsigned(const S: string; High: QWord; out Value: QWord): Boolean;
var
  Code: Integer;
begin
  Val(S, Value, Code);
  Result := (S <> '') and (Pos('-', S) = 0) and (Code = 0) and (Value <= High);
end;

function TIniFileMine.ReadShortint(const Section, Key: string; Default: ShortInt): ShortInt;
var
  Value: Int64;
begin
  if TextToSigned(ReadString(Section, Key, ''), Low(ShortInt), High(ShortInt), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteShortint(const Section, Key: string; Value: ShortInt);
var
  Stored: Int64;
begin
  if not (TextToSigned(ReadString(Section, Key, ''), Low(ShortInt), High(ShortInt), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

function TIniFileMine.ReadSmallint(const Section, Key: string; Default: SmallInt): SmallInt;
var
  Value: Int64;
begin
  if TextToSigned(ReadString(Section, Key, ''), Low(SmallInt), High(SmallInt), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteSmallint(const Section, Key: string; Value: SmallInt);
var
  Stored: Int64;
begin
  if not (TextToSigned(ReadString(Section, Key, ''), Low(SmallInt), High(SmallInt), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

function TIniFileMine.ReadLongint(const Section, Key: string; Default: LongInt): LongInt;
var
  Value: Int64;
begin
  if TextToSigned(ReadString(Section, Key, ''), Low(LongInt), High(LongInt), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteLongint(const Section, Key: string; Value: LongInt);
var
  Stored: Int64;
begin
  if not (TextToSigned(ReadString(Section, Key, ''), Low(LongInt), High(LongInt), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

procedure TIniFileMine.CheckWriteInt64(const Section, Key: string; Value: Int64);
var
  Stored: Int64;
begin
  if not (TextToSigned(ReadString(Section, Key, ''), Low(Int64), High(Int64), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

function TIniFileMine.ReadByte(const Section, Key: string; Default: Byte): Byte;
var
  Value: QWord;
begin
  if TextToUnsigned(ReadString(Section, Key, ''), High(Byte), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteByte(const Section, Key: string; Value: Byte);
var
  Stored: QWord;
begin
  if not (TextToUnsigned(ReadString(Section, Key, ''), High(Byte), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

function TIniFileMine.ReadWord(const Section, Key: string; Default: Word): Word;
var
  Value: QWord;
begin
  if TextToUnsigned(ReadString(Section, Key, ''), High(Word), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteWord(const Section, Key: string; Value: Word);
var
  Stored: QWord;
begin
  if not (TextToUnsigned(ReadString(Section, Key, ''), High(Word), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

function TIniFileMine.ReadCardinal(const Section, Key: string; Default: Cardinal): Cardinal;
var
  Value: QWord;
begin
  if TextToUnsigned(ReadString(Section, Key, ''), High(Cardinal), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteCardinal(const Section, Key: string; Value: Cardinal);
var
  Stored: QWord;
begin
  if not (TextToUnsigned(ReadString(Section, Key, ''), High(Cardinal), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

function TIniFileMine.ReadLongword(const Section, Key: string; Default: LongWord): LongWord;
begin
  Result := ReadCardinal(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteLongword(const Section, Key: string; Value: LongWord);
begin
  CheckWriteCardinal(Section, Key, Value);
end;

function TIniFileMine.ReadQWord(const Section, Key: string; Default: QWord): QWord;
var
  Value: QWord;
begin
  if TextToUnsigned(ReadString(Section, Key, ''), High(QWord), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteQWord(const Section, Key: string; Value: QWord);
var
  Stored: QWord;
begin
  if not (TextToUnsigned(ReadString(Section, Key, ''), High(QWord), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

{ --- Real numbers --- }

type
  { The widest real type of the platform: every stored text is first read
    into it, then narrowed to the field's type. }
{$IFDEF FPC_HAS_TYPE_EXTENDED}
  TWidest = Extended;
{$ELSE}
  TWidest = Double;
{$ENDIF}

var
  { Decimal point whatever the locale. }
  PointFormat: TFormatSettings;
  { 2^128 - 2^103 and 2^1024 - 2^970, set at initialization. }
  SingleLimit: TWidest;
  One: TWidest = 1;
{$IFDEF FPC_HAS_TYPE_EXTENDED}
  DoubleLimit: TWidest;
{$ENDIF}

{ S as a real number (Val's notation, which has a point as decimal
  separator in every locale). False for a text without a digit (".", "")
  that is not Nan or Inf, and for a finite text beyond the widest type. }
function TextToWidest(const S: string; out Value: TWidest): Boolean;
var
  Code, I: Integer;
  Digit, Special: Boolean;
begin
  Result := False;
  Value := 0;
  Digit := False;
  for I := 1 to Length(S) do
    if S[I] in ['0'..'9'] then
      Digit := True;
  Special := (Pos('INF', UpperCase(S)) > 0) or (Pos('NAN', UpperCase(S)) > 0);
  if not (Digit or Special) then
    Exit;
  try
    Val(S, Value, Code);
  except
    on EMathError do
      Exit;
  end;
  Result := (Code = 0) and (Special or not IsInfinite(Value));
end;

{ Narrowing that fails when a finite value is too large for the narrower
  type. The limits are the midpoints between the largest finite value and
  the next power of two: anything below rounds to a finite value. They are
  compared before the conversion, as the floating point unit would report
  the overflow only at its next instruction. }
function WidestToSingle(Wide: TWidest; out Value: Single): Boolean;
begin
  Result := IsNan(Wide) or IsInfinite(Wide) or (Abs(Wide) < SingleLimit);
  if Result then
    Value := Wide
  else
    Value := 0;
end;

function WidestToDouble(Wide: TWidest; out Value: Double): Boolean;
begin
{$IFDEF FPC_HAS_TYPE_EXTENDED}
  Result := IsNan(Wide) or IsInfinite(Wide) or (Abs(Wide) < DoubleLimit);
{$ELSE}
  Result := True;
{$ENDIF}
  if Result then
    Value := Wide
  else
    Value := 0;
end;

function TextToSingle(const S: string; out Value: Single): Boolean;
var
  Wide: TWidest;
begin
  Result := TextToWidest(S, Wide) and WidestToSingle(Wide, Value);
end;

function TextToDouble(const S: string; out Value: Double): Boolean;
var
  Wide: TWidest;
begin
  Result := TextToWidest(S, Wide) and WidestToDouble(Wide, Value);
end;

function TextToExtended(const S: string; out Value: Extended): Boolean;
var
  Wide: TWidest;
begin
  Result := TextToWidest(S, Wide);
  if Result then
    Value := Wide;
end;

{ The same value: the same bits, or Nan for Nan (so 0 and -0 differ). }
function SameSingle(A, B: Single): Boolean;
begin
  Result := (IsNan(A) and IsNan(B)) or CompareMem(@A, @B, SizeOf(Single));
end;

function SameDouble(A, B: Double): Boolean;
begin
  Result := (IsNan(A) and IsNan(B)) or CompareMem(@A, @B, SizeOf(Double));
end;

function SameExtended(A, B: Extended): Boolean;
begin
{$IFDEF FPC_HAS_TYPE_EXTENDED}
  { Sign, exponent and 64-bit significand; a larger SizeOf is padding. }
  Result := (IsNan(A) and IsNan(B)) or CompareMem(@A, @B, 10);
{$ELSE}
  Result := (IsNan(A) and IsNan(B)) or CompareMem(@A, @B, SizeOf(Extended));
{$ENDIF}
end;

{ Value in the general format with Digits significant digits, or '' when
  the class library's formatting fails (rounding the largest values up can
  overflow inside it). The value goes in as the widest type, whose range
  leaves room for that rounding for Single and Double. }
function GeneralText(Value: TWidest; Digits: Integer): string;
begin
  try
    Result := FloatToStrF(Value, ffGeneral, Digits, 0, PointFormat);
  except
    on EMathError do
      Result := '';
  end;
end;

{ Str's text without its blanks, its "+" and the leading zeros of its
  exponent, and without an exponent of 0: "3.14159265358979323851". }
function FullText(const Text: string): string;
var
  E, First: Integer;
  Exponent: string;
begin
  Result := Trim(Text);
  E := Pos('E', Result);
  if E = 0 then
    Exit;
  Exponent := Copy(Result, E + 1, MaxInt);
  Result := Copy(Result, 1, E - 1);
  if (Result <> '') and (Result[1] = '+') then
    Delete(Result, 1, 1);
  First := 1;
  if (Exponent <> '') and (Exponent[1] in ['+', '-']) then
    First := 2;
  while (First < Length(Exponent)) and (Exponent[First] = '0') do
    Delete(Exponent, First, 1);
  if (Exponent <> '') and (Exponent[1] = '+') then
    Delete(Exponent, 1, 1);
  if (Exponent <> '0') and (Exponent <> '-0') then
    Result := Result + 'E' + Exponent;
end;

{ The shortest general format that reads back as the same value; Str's
  full precision when no general format does. Every Nan is stored as "Nan"
  without being converted (a signalling one would raise an error), and -0
  as "-0" (its sign is the top bit of the last byte). }
function SingleToText(Value: Single): string;
var
  Digits: Integer;
  Back: Single;
begin
  if IsNan(Value) then
    Exit('Nan');
  if (Value = 0) and (PByteArray(@Value)^[SizeOf(Value) - 1] >= $80) then
    Exit('-0');
  for Digits := 1 to 9 do
  begin
    Result := GeneralText(Value, Digits);
    if TextToSingle(Result, Back) and SameSingle(Back, Value) then
      Exit;
  end;
  Str(Value, Result);
  Result := FullText(Result);
end;

function DoubleToText(Value: Double): string;
var
  Digits: Integer;
  Back: Double;
begin
  if IsNan(Value) then
    Exit('Nan');
  if (Value = 0) and (PByteArray(@Value)^[SizeOf(Value) - 1] >= $80) then
    Exit('-0');
  for Digits := 1 to 17 do
  begin
    Result := GeneralText(Value, Digits);
    if TextToDouble(Result, Back) and SameDouble(Back, Value) then
      Exit;
  end;
  Str(Value, Result);
  Result := FullText(Result);
end;

function ExtendedToText(Value: Extended): string;
var
  Digits: Integer;
  Back: Extended;
begin
  if IsNan(Value) then
    Exit('Nan');
  if (Value = 0) and (PByteArray(@Value)^[SizeOf(Value) - 1] >= $80) then
    Exit('-0');
  { The general format stops at 17 digits; an Extended may need 21, which
    Str gives. }
  for Digits := 1 to 17 do
  begin
    Result := GeneralText(Value, Digits);
    if TextToExtended(Result, Back) and SameExtended(Back, Value) then
      Exit;
  end;
  Str(Value, Result);
  Result := FullText(Result);
end;

function TIniFileMine.ReadSingle(const Section, Key: string; Default: Single): Single;
begin
  if not TextToSingle(ReadString(Section, Key, ''), Result) then
    Result := Default;
end;

procedure TIniFileMine.CheckWriteSingle(const Section, Key: string; Value: Single);
var
  Stored: Single;
begin
  if not (TextToSingle(ReadString(Section, Key, ''), Stored) and SameSingle(Stored, Value)) then
    WriteString(Section, Key, SingleToText(Value));
end;

function TIniFileMine.ReadDouble(const Section, Key: string; Default: Double): Double;
begin
  if not TextToDouble(ReadString(Section, Key, ''), Result) then
    Result := Default;
end;

procedure TIniFileMine.CheckWriteDouble(const Section, Key: string; Value: Double);
var
  Stored: Double;
begin
  if not (TextToDouble(ReadString(Section, Key, ''), Stored) and SameDouble(Stored, Value)) then
    WriteString(Section, Key, DoubleToText(Value));
end;

function TIniFileMine.ReadExtended(const Section, Key: string; Default: Extended): Extended;
begin
  if not TextToExtended(ReadString(Section, Key, ''), Result) then
    Result := Default;
end;

procedure TIniFileMine.CheckWriteExtended(const Section, Key: string; Value: Extended);
var
  Stored: Extended;
begin
  if not (TextToExtended(ReadString(Section, Key, ''), Stored) and SameExtended(Stored, Value)) then
    WriteString(Section, Key, ExtendedToText(Value));
end;

function TIniFileMine.ReadReal(const Section, Key: string; Default: Real): Real;
begin
  Result := ReadDouble(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteReal(const Section, Key: string; Value: Real);
begin
  CheckWriteDouble(Section, Key, Value);
end;

{ --- Currency --- }

{ The value in ten-thousandths, as decimal text without trailing zeros. }
function CurrencyToText(Value: Currency): string;
var
  Scaled: Int64;
  Magnitude: QWord;
  Fraction: string;
begin
  Scaled := PInt64(@Value)^;
  if Scaled < 0 then
    Magnitude := QWord(-(Scaled + 1)) + 1
  else
    Magnitude := Scaled;
  Result := IntToStr(Magnitude div 10000);
  Fraction := IntToStr(Magnitude mod 10000);
  if Magnitude mod 10000 <> 0 then
  begin
    while Length(Fraction) < 4 do
      Fraction := '0' + Fraction;
    while Fraction[Length(Fraction)] = '0' do
      Delete(Fraction, Length(Fraction), 1);
    Result := Result + '.' + Fraction;
  end;
  if Scaled < 0 then
    Result := '-' + Result;
end;

{ An optional sign, digits, and an optional point with more digits (at
  least one digit in all); decimals after the fourth round the fourth half
  away from zero. }
function TextToCurrency(const S: string; out Value: Currency): Boolean;
const
  Limit = QWord(High(Int64));
var
  I, Decimals: Integer;
  Negative, Point, Digit, RoundUp: Boolean;
  Magnitude: QWord;
  Scaled: Int64;
begin
  Result := False;
  Value := 0;
  I := 1;
  Negative := False;
  if (I <= Length(S)) and (S[I] in ['+', '-']) then
  begin
    Negative := S[I] = '-';
    Inc(I);
  end;
  Magnitude := 0;
  Decimals := 0;
  Point := False;
  Digit := False;
  RoundUp := False;
  while I <= Length(S) do
  begin
    if (S[I] = '.') and not Point then
      Point := True
    else if S[I] in ['0'..'9'] then
    begin
      Digit := True;
      if Point and (Decimals >= 4) then
      begin
        { Only the first decimal beyond the fourth decides. }
        if Decimals = 4 then
          RoundUp := S[I] >= '5';
        Decimals := 5;
      end
      else
      begin
        if Magnitude > (Limit + 1 - QWord(Ord(S[I]) - Ord('0'))) div 10 then
          Exit;
        Magnitude := Magnitude * 10 + QWord(Ord(S[I]) - Ord('0'));
        if Point then
          Inc(Decimals);
      end;
    end
    else
      Exit;
    Inc(I);
  end;
  if not Digit then
    Exit;
  while Decimals < 4 do
  begin
    if Magnitude > (Limit + 1) div 10 then
      Exit;
    Magnitude := Magnitude * 10;
    Inc(Decimals);
  end;
  if RoundUp then
    Inc(Magnitude);
  if Magnitude > Limit + Ord(Negative) then
    Exit;
  if Negative and (Magnitude > 0) then
    Scaled := -Int64(Magnitude - 1) - 1
  else
    Scaled := Magnitude;
  PInt64(@Value)^ := Scaled;
  Result := True;
end;

function TIniFileMine.ReadCurrency(const Section, Key: string; Default: Currency): Currency;
begin
  if not TextToCurrency(ReadString(Section, Key, ''), Result) then
    Result := Default;
end;

procedure TIniFileMine.CheckWriteCurrency(const Section, Key: string; Value: Currency);
var
  Stored: Currency;
begin
  if not (TextToCurrency(ReadString(Section, Key, ''), Stored) and (Stored = Value)) then
    WriteString(Section, Key, CurrencyToText(Value));
end;

{ --- Text types --- }

function TIniFileMine.ReadAnsiString(const Section, Key: string; const Default: AnsiString): AnsiString;
begin
  Result := ReadString(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteAnsiString(const Section, Key: string; const Value: AnsiString);
begin
  CheckWriteString(Section, Key, Value);
end;

function TIniFileMine.ReadShortString(const Section, Key: string; const Default: ShortString): ShortString;
begin
  Result := ReadString(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteShortString(const Section, Key: string; const Value: ShortString);
begin
  CheckWriteString(Section, Key, Value);
end;

function TIniFileMine.ReadRawByteString(const Section, Key: string; const Default: RawByteString): RawByteString;
begin
  Result := ReadString(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteRawByteString(const Section, Key: string; const Value: RawByteString);
begin
  CheckWriteString(Section, Key, Value);
end;

function TIniFileMine.ReadTFileName(const Section, Key: string; const Default: TFileName): TFileName;
begin
  Result := ReadString(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteTFileName(const Section, Key: string; const Value: TFileName);
begin
  CheckWriteString(Section, Key, Value);
end;

function TIniFileMine.ReadTCaption(const Section, Key: string; const Default: TCaption): TCaption;
begin
  Result := ReadString(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteTCaption(const Section, Key: string; const Value: TCaption);
begin
  CheckWriteString(Section, Key, Value);
end;

{ The bytes of a UTF-8 text, passed to and from the file unconverted. }
function AsStored(const Bytes: RawByteString): string;
var
  Copy: RawByteString;
begin
  Copy := Bytes;
  SetCodePage(Copy, DefaultSystemCodePage, False);
  Result := Copy;
end;

function AsUTF8(const Stored: string): UTF8String;
var
  Copy: RawByteString;
begin
  Copy := Stored;
  SetCodePage(Copy, CP_UTF8, False);
  Result := Copy;
end;

function TIniFileMine.ReadUTF8String(const Section, Key: string; const Default: UTF8String): UTF8String;
begin
  Result := AsUTF8(ReadString(Section, Key, AsStored(Default)));
end;

procedure TIniFileMine.CheckWriteUTF8String(const Section, Key: string; const Value: UTF8String);
begin
  CheckWriteString(Section, Key, AsStored(Value));
end;

function TIniFileMine.ReadUnicodeString(const Section, Key: string; const Default: UnicodeString): UnicodeString;
begin
  Result := UTF8Decode(ReadUTF8String(Section, Key, UTF8Encode(Default)));
end;

procedure TIniFileMine.CheckWriteUnicodeString(const Section, Key: string; const Value: UnicodeString);
begin
  CheckWriteUTF8String(Section, Key, UTF8Encode(Value));
end;

function TIniFileMine.ReadWideString(const Section, Key: string; const Default: WideString): WideString;
begin
  Result := ReadUnicodeString(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteWideString(const Section, Key: string; const Value: WideString);
begin
  CheckWriteUnicodeString(Section, Key, Value);
end;

{ --- Fixed-size whole numbers --- }

function TIniFileMine.ReadInt8(const Section, Key: string; Default: Int8): Int8;
begin
  Result := ReadShortint(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteInt8(const Section, Key: string; Value: Int8);
begin
  CheckWriteShortint(Section, Key, Value);
end;

function TIniFileMine.ReadInt16(const Section, Key: string; Default: Int16): Int16;
begin
  Result := ReadSmallint(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteInt16(const Section, Key: string; Value: Int16);
begin
  CheckWriteSmallint(Section, Key, Value);
end;

function TIniFileMine.ReadInt32(const Section, Key: string; Default: Int32): Int32;
begin
  Result := ReadLongint(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteInt32(const Section, Key: string; Value: Int32);
begin
  CheckWriteLongint(Section, Key, Value);
end;

function TIniFileMine.ReadUInt8(const Section, Key: string; Default: UInt8): UInt8;
begin
  Result := ReadByte(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteUInt8(const Section, Key: string; Value: UInt8);
begin
  CheckWriteByte(Section, Key, Value);
end;

function TIniFileMine.ReadUInt16(const Section, Key: string; Default: UInt16): UInt16;
begin
  Result := ReadWord(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteUInt16(const Section, Key: string; Value: UInt16);
begin
  CheckWriteWord(Section, Key, Value);
end;

function TIniFileMine.ReadUInt32(const Section, Key: string; Default: UInt32): UInt32;
begin
  Result := ReadCardinal(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteUInt32(const Section, Key: string; Value: UInt32);
begin
  CheckWriteCardinal(Section, Key, Value);
end;

function TIniFileMine.ReadUInt64(const Section, Key: string; Default: UInt64): UInt64;
begin
  Result := ReadQWord(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteUInt64(const Section, Key: string; Value: UInt64);
begin
  CheckWriteQWord(Section, Key, Value);
end;

function TIniFileMine.ReadNativeInt(const Section, Key: string; Default: NativeInt): NativeInt;
var
  Value: Int64;
begin
  if TextToSigned(ReadString(Section, Key, ''), Low(NativeInt), High(NativeInt), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteNativeInt(const Section, Key: string; Value: NativeInt);
var
  Stored: Int64;
begin
  if not (TextToSigned(ReadString(Section, Key, ''), Low(NativeInt), High(NativeInt), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(Value));
end;

function TIniFileMine.ReadNativeUInt(const Section, Key: string; Default: NativeUInt): NativeUInt;
var
  Value: QWord;
begin
  if TextToUnsigned(ReadString(Section, Key, ''), High(NativeUInt), Value) then
    Result := Value
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteNativeUInt(const Section, Key: string; Value: NativeUInt);
var
  Stored: QWord;
begin
  if not (TextToUnsigned(ReadString(Section, Key, ''), High(NativeUInt), Stored)
          and (Stored = Value)) then
    WriteString(Section, Key, IntToStr(QWord(Value)));
end;

{ --- Other boolean types --- }

function TIniFileMine.ReadLongBool(const Section, Key: string; Default: LongBool): LongBool;
begin
  if Default then
    Result := ReadBoolean(Section, Key, True)
  else
    Result := ReadBoolean(Section, Key, False);
end;

procedure TIniFileMine.CheckWriteLongBool(const Section, Key: string; Value: LongBool);
begin
  if Value then
    CheckWriteInteger(Section, Key, 1)
  else
    CheckWriteInteger(Section, Key, 0);
end;

function TIniFileMine.ReadByteBool(const Section, Key: string; Default: ByteBool): ByteBool;
begin
  if Default then
    Result := ReadBoolean(Section, Key, True)
  else
    Result := ReadBoolean(Section, Key, False);
end;

procedure TIniFileMine.CheckWriteByteBool(const Section, Key: string; Value: ByteBool);
begin
  if Value then
    CheckWriteInteger(Section, Key, 1)
  else
    CheckWriteInteger(Section, Key, 0);
end;

function TIniFileMine.ReadWordBool(const Section, Key: string; Default: WordBool): WordBool;
begin
  if Default then
    Result := ReadBoolean(Section, Key, True)
  else
    Result := ReadBoolean(Section, Key, False);
end;

procedure TIniFileMine.CheckWriteWordBool(const Section, Key: string; Value: WordBool);
begin
  if Value then
    CheckWriteInteger(Section, Key, 1)
  else
    CheckWriteInteger(Section, Key, 0);
end;

{ --- Characters --- }

function TIniFileMine.ReadChar(const Section, Key: string; Default: Char): Char;
var
  Stored: string;
begin
  Stored := ReadString(Section, Key, '');
  if Length(Stored) = 1 then
    Result := Stored[1]
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteChar(const Section, Key: string; Value: Char);
begin
  CheckWriteString(Section, Key, Value);
end;

function TIniFileMine.ReadAnsiChar(const Section, Key: string; Default: AnsiChar): AnsiChar;
begin
  Result := ReadChar(Section, Key, Default);
end;

procedure TIniFileMine.CheckWriteAnsiChar(const Section, Key: string; Value: AnsiChar);
begin
  CheckWriteChar(Section, Key, Value);
end;

function TIniFileMine.ReadWideChar(const Section, Key: string; Default: WideChar): WideChar;
var
  Stored: UnicodeString;
begin
  Stored := UTF8Decode(ReadUTF8String(Section, Key, ''));
  if Length(Stored) = 1 then
    Result := Stored[1]
  else
    Result := Default;
end;

procedure TIniFileMine.CheckWriteWideChar(const Section, Key: string; Value: WideChar);
begin
  CheckWriteUnicodeString(Section, Key, UnicodeString(Value));
end;

{ --- Date and time --- }

const
  { Days from 0001-01-01 to 9999-12-31 as a time stamp's Date counts them. }
  FirstStampDay = 1;
  LastStampDay = 3652059;

{ Value as ISO 8601 text to the millisecond; a value outside the years 1
  to 9999, Nan or an infinity as its number. }
function DateTimeToText(Value: TDateTime): string;
var
  Stamp: TTimeStamp;
  Year, Month, Day: Word;
  Day0: TDateTime;
begin
  if IsNan(Value) or IsInfinite(Value) or (Value < -693594) or (Value > 2958466) then
    Exit(DoubleToText(Value));
  Stamp := DateTimeToTimeStamp(Value);
  if (Stamp.Date < FirstStampDay) or (Stamp.Date > LastStampDay) then
    Exit(DoubleToText(Value));
  Day0 := Stamp.Date - DateDelta;
  DecodeDate(Day0, Year, Month, Day);
  Result := Format('%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d',
    [Year, Month, Day, Stamp.Time div 3600000, Stamp.Time div 60000 mod 60,
     Stamp.Time div 1000 mod 60, Stamp.Time mod 1000]);
end;

{ The number that the digits S[From..From+Count-1] spell; -1 when one is no
  digit or S is too short. }
function DigitsAt(const S: string; From, Count: Integer): Integer;
var
  I: Integer;
begin
  Result := -1;
  if From + Count - 1 > Length(S) then
    Exit;
  Result := 0;
  for I := From to From + Count - 1 do
    if S[I] in ['0'..'9'] then
      Result := Result * 10 + Ord(S[I]) - Ord('0')
    else
      Exit(-1);
end;

{ "YYYY-MM-DD", optionally followed by "THH:NN:SS" (or a blank instead of
  the T) and ".Z" to ".ZZZ"; else a number, as Double reads it. }
function TextToDateTime(const S: string; out Value: TDateTime): Boolean;
var
  Year, Month, Day, Hour, Minute, Second, Milli, Digits: Integer;
  Date, Time: TDateTime;
  Stamp: TTimeStamp;
  Number: Double;
begin
  Value := 0;
  Year := DigitsAt(S, 1, 4);
  if (Length(S) >= 10) and (Year >= 0) and (S[5] = '-') and (S[8] = '-') then
  begin
    Month := DigitsAt(S, 6, 2);
    Day := DigitsAt(S, 9, 2);
    Hour := 0;
    Minute := 0;
    Second := 0;
    Milli := 0;
    Result := False;
    if Length(S) > 10 then
    begin
      if not ((Length(S) >= 19) and (S[11] in ['T', 't', ' ']) and (S[14] = ':') and
              (S[17] = ':')) then
        Exit;
      Hour := DigitsAt(S, 12, 2);
      Minute := DigitsAt(S, 15, 2);
      Second := DigitsAt(S, 18, 2);
      Digits := Length(S) - 20;
      if Length(S) > 19 then
      begin
        if (S[20] <> '.') or (Digits < 1) or (Digits > 3) then
          Exit;
        Milli := DigitsAt(S, 21, Digits);
        if Digits = 1 then
          Milli := Milli * 100
        else if Digits = 2 then
          Milli := Milli * 10;
      end;
    end;
    if (Month < 0) or (Day < 0) or (Hour < 0) or (Minute < 0) or (Second < 0) or (Milli < 0) or
       not TryEncodeDate(Year, Month, Day, Date) or
       not TryEncodeTime(Hour, Minute, Second, Milli, Time) then
      Exit;
    Stamp.Date := DateTimeToTimeStamp(Date).Date;
    Stamp.Time := ((Hour * 60 + Minute) * 60 + Second) * 1000 + Milli;
    Value := TimeStampToDateTime(Stamp);
    Exit(True);
  end;
  Result := TextToDouble(S, Number);
  if Result then
    Value := Number;
end;

function TIniFileMine.ReadTDateTime(const Section, Key: string; Default: TDateTime): TDateTime;
begin
  if not TextToDateTime(ReadString(Section, Key, ''), Result) then
    Result := Default;
end;

procedure TIniFileMine.CheckWriteTDateTime(const Section, Key: string; Value: TDateTime);
var
  Stored: TDateTime;
  Text: string;
begin
  Text := DateTimeToText(Value);
  if not (TextToDateTime(ReadString(Section, Key, ''), Stored) and
          (DateTimeToText(Stored) = Text)) then
    WriteString(Section, Key, Text);
end;

initialization
  PointFormat := DefaultFormatSettings;
  PointFormat.DecimalSeparator := '.';
  SingleLimit := LdExp(One, 128) - LdExp(One, 103);
{$IFDEF FPC_HAS_TYPE_EXTENDED}
  DoubleLimit := LdExp(One, 1024) - LdExp(One, 970);
{$ENDIF}

end.
