{ TIniFileMine's text writes keep every text that an INI line can hold:
  each value is written through one instance, read back through a fresh
  one (so through the file, which the class library trims and unquotes),
  and must be exactly the same; a second write must leave the file byte
  for byte. A line break is refused: the key keeps what it held, the other
  writes are saved, and the save raises EIniLineBreak naming the key.

  Then the type words Int8 ... NativeUInt, LongBool, ByteBool, WordBool,
  Char, AnsiChar, WideChar and TDateTime the same way: the stored line, the
  exact read back, the unchanged second write, and stored texts that read
  as the default. TDateTime runs twice, under two locales' date formats,
  and must print the same. }
program text_ini;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  Classes,
  Math,
  testutil,
  Morvane_common;

var
  Path: string;

{ The key's line in the file, as written, bytes above 127 as \xHH and a
  tab as \t, so that the printout is the same in every locale. }
function StoredLine: string;
var
  Bytes: RawByteString;
  I, Start: Integer;
begin
  Result := '(no line)';
  Bytes := FileBytes(Path);
  Start := Pos(RawByteString(#10'x='), Bytes);
  if Start = 0 then
    Exit;
  Result := '';
  I := Start + 1;
  while (I <= Length(Bytes)) and not (Bytes[I] in [#10, #13]) do
  begin
    if Ord(Bytes[I]) > 127 then
      Result := Result + '\x' + IntToHex(Ord(Bytes[I]), 2)
    else if Bytes[I] = #9 then
      Result := Result + '\t'
    else
      Result := Result + Bytes[I];
    Inc(I);
  end;
end;

procedure PutValue(const Text: RawByteString);
begin
  PutFile(Path, '[Sec]' + #10 + 'x=' + Text + #10);
end;

procedure Report(const Title: string; Same, Unchanged: Boolean);
begin
  Writeln(Title, ' -> ', StoredLine, ', read back ', Ok(Same), ', written again ', Ok(Unchanged));
end;

{ --- Texts --- }

type
  TTextKind = (tkString, tkShortString, tkUnicodeString, tkUTF8String);

procedure WriteText(F: TIniFileMine; Kind: TTextKind; const Value: UTF8String);
begin
  case Kind of
    tkString: F.CheckWritestring('Sec', 'x', Value);
    tkShortString: F.CheckWriteShortString('Sec', 'x', Value);
    tkUnicodeString: F.CheckWriteUnicodeString('Sec', 'x', UTF8Decode(Value));
    tkUTF8String: F.CheckWriteUTF8String('Sec', 'x', Value);
  end;
end;

function ReadText(F: TIniFileMine; Kind: TTextKind): UTF8String;
begin
  case Kind of
    tkString: Result := F.Readstring('Sec', 'x', '(default)');
    tkShortString: Result := F.ReadShortString('Sec', 'x', '(default)');
    tkUnicodeString: Result := UTF8Encode(F.ReadUnicodeString('Sec', 'x', '(default)'));
  else
    Result := F.ReadUTF8String('Sec', 'x', '(default)');
  end;
end;

procedure RoundTripText(Kind: TTextKind; const Title: string; const Value: UTF8String);
var
  F: TIniFileMine;
  Back: UTF8String;
  Before: RawByteString;
begin
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  WriteText(F, Kind, Value);
  F.Free;
  F := TIniFileMine.Create(Path);
  Back := ReadText(F, Kind);
  Before := FileBytes(Path);
  WriteText(F, Kind, Value);
  F.Free;
  Report(Title, SameBytes(Back, Value), SameBytes(FileBytes(Path), Before));
end;

procedure Texts;
const
  Kinds: array[TTextKind] of string = ('string', 'ShortString', 'UnicodeString', 'UTF8String');
var
  Kind: TTextKind;
  F: TIniFileMine;
  Before: RawByteString;
begin
  Writeln('Texts:');
  RoundTripText(tkString, 'plain', 'plain text');
  RoundTripText(tkString, 'empty', '');
  RoundTripText(tkString, 'two leading blanks', '  two leading blanks');
  RoundTripText(tkString, 'trailing blank', 'trailing ');
  RoundTripText(tkString, 'blanks only', '   ');
  RoundTripText(tkString, 'tab at the end', 'tab'#9);
  RoundTripText(tkString, 'double quotes', '"quoted"');
  RoundTripText(tkString, 'single quotes', '''quoted''');
  RoundTripText(tkString, 'mixed quotes', '"mixed''');
  RoundTripText(tkString, 'one double quote', '"');
  RoundTripText(tkString, 'two double quotes', '""');
  RoundTripText(tkString, 'quotes inside', 'say "hi" now');
  RoundTripText(tkString, 'equals signs', 'a=b=c');
  RoundTripText(tkString, 'leading equals sign', '=x');
  RoundTripText(tkString, 'semicolons', ';not a comment; x');
  RoundTripText(tkString, 'hashes', '#not a comment # x');
  RoundTripText(tkString, 'brackets', '[Sec]');
  RoundTripText(tkString, 'backslash at the end', 'C:\Data\');
  for Kind := Low(TTextKind) to High(TTextKind) do
  begin
    RoundTripText(Kind, 'Japanese ' + Kinds[Kind],
      UTF8Encode(WideChar($65E5) + WideChar($672C) + WideChar($8A9E)));
    RoundTripText(Kind, 'Japanese with blanks ' + Kinds[Kind],
      UTF8Encode(' ' + WideChar($300C) + WideChar($5F15) + WideChar($7528) + WideChar($300D) + ' '));
    RoundTripText(Kind, 'quoted ' + Kinds[Kind], '''x''');
  end;

  { A text written before by hand, unquoted: it reads as the class library
    reads it, and writing that value again leaves the file alone. }
  Before := '[Sec]' + #13#10 + 'x =  spaced  ' + #13#10;
  PutFile(Path, Before);
  F := TIniFileMine.Create(Path);
  Writeln('hand-written "x =  spaced  " reads ', Q(F.Readstring('Sec', 'x', '')),
    ', writing "spaced" leaves the file ', Ok(F.Readstring('Sec', 'x', '') = 'spaced'));
  F.CheckWritestring('Sec', 'x', 'spaced');
  F.Free;
  Writeln('  byte for byte: ', Ok(SameBytes(FileBytes(Path), Before)));

  { Line breaks: each refused, the writes after them still made; the save
    (here UpdateFile) raises one EIniLineBreak naming every refused key,
    once: a second save and Free raise nothing. }
  PutFile(Path, Before);
  F := TIniFileMine.Create(Path);
  try
    F.CheckWritestring('Sec', 'x', 'two'#10'lines');
    F.CheckWriteUnicodeString('Sec', 'y', 'cr'#13);
    F.CheckWriteChar('Sec', 'z', #10);
    F.CheckWritestring('Sec', 'after', 'kept');
    try
      F.UpdateFile;
      Writeln('line breaks: no exception (FAILED)');
    except
      on E: EIniLineBreak do
        Writeln('line breaks: ', StringReplace(E.Message, sLineBreak, ' / ', [rfReplaceAll]));
    end;
    F.UpdateFile;
    Writeln('  a second save raises nothing: ok');
  finally
    F.Free;
  end;
  Writeln('  the value after them is saved, the others are as they were: ',
    Ok(SameBytes(FileBytes(Path), Before + 'after=kept' + #13#10)));
end;

{ --- Whole numbers and booleans --- }

type
  TWord = (wInt8, wInt16, wInt32, wUInt8, wUInt16, wUInt32, wUInt64, wNativeInt, wNativeUInt,
    wLongBool, wByteBool, wWordBool);

const
  WordNames: array[TWord] of string = ('Int8', 'Int16', 'Int32', 'UInt8', 'UInt16', 'UInt32',
    'UInt64', 'NativeInt', 'NativeUInt', 'LongBool', 'ByteBool', 'WordBool');

{ The value as a whole number; booleans as 0 and 1. Every value goes
  through the type's own operations. }
procedure WriteWhole(F: TIniFileMine; W: TWord; V: Int64; U: QWord);
begin
  case W of
    wInt8: F.CheckWriteInt8('Sec', 'x', V);
    wInt16: F.CheckWriteInt16('Sec', 'x', V);
    wInt32: F.CheckWriteInt32('Sec', 'x', V);
    wUInt8: F.CheckWriteUInt8('Sec', 'x', U);
    wUInt16: F.CheckWriteUInt16('Sec', 'x', U);
    wUInt32: F.CheckWriteUInt32('Sec', 'x', U);
    wUInt64: F.CheckWriteUInt64('Sec', 'x', U);
    wNativeInt: F.CheckWriteNativeInt('Sec', 'x', V);
    wNativeUInt: F.CheckWriteNativeUInt('Sec', 'x', U);
    { True as the compiler makes it: all bits set. }
    wLongBool: F.CheckWriteLongBool('Sec', 'x', V <> 0);
    wByteBool: F.CheckWriteByteBool('Sec', 'x', V <> 0);
    wWordBool: F.CheckWriteWordBool('Sec', 'x', V <> 0);
  end;
end;

{ The value read back, or the default 42 (True for the booleans): as text. }
function ReadWhole(F: TIniFileMine; W: TWord): string;
begin
  case W of
    wInt8: Result := IntToStr(F.ReadInt8('Sec', 'x', 42));
    wInt16: Result := IntToStr(F.ReadInt16('Sec', 'x', 42));
    wInt32: Result := IntToStr(F.ReadInt32('Sec', 'x', 42));
    wUInt8: Result := IntToStr(F.ReadUInt8('Sec', 'x', 42));
    wUInt16: Result := IntToStr(F.ReadUInt16('Sec', 'x', 42));
    wUInt32: Result := IntToStr(F.ReadUInt32('Sec', 'x', 42));
    wUInt64: Result := IntToStr(F.ReadUInt64('Sec', 'x', 42));
    wNativeInt: Result := IntToStr(F.ReadNativeInt('Sec', 'x', 42));
    wNativeUInt: Result := IntToStr(QWord(F.ReadNativeUInt('Sec', 'x', 42)));
    wLongBool: Result := B(Boolean(F.ReadLongBool('Sec', 'x', True)));
    wByteBool: Result := B(Boolean(F.ReadByteBool('Sec', 'x', True)));
  else
    Result := B(Boolean(F.ReadWordBool('Sec', 'x', True)));
  end;
end;

procedure RoundTripWhole(W: TWord; V: Int64; U: QWord; const Expected: string);
var
  F: TIniFileMine;
  Back: string;
  Before: RawByteString;
begin
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  WriteWhole(F, W, V, U);
  F.Free;
  F := TIniFileMine.Create(Path);
  Back := ReadWhole(F, W);
  Before := FileBytes(Path);
  WriteWhole(F, W, V, U);
  F.Free;
  Report(WordNames[W] + ' ' + Expected, Back = Expected, SameBytes(FileBytes(Path), Before));
end;

procedure DefaultsWhole(W: TWord; const Texts: array of string);
var
  F: TIniFileMine;
  I: Integer;
  Line: string;
begin
  Line := WordNames[W] + ' reads as the default:';
  for I := Low(Texts) to High(Texts) do
  begin
    PutValue(Texts[I]);
    F := TIniFileMine.Create(Path);
    Line := Line + ' ' + Q(Texts[I]) + '=' + ReadWhole(F, W);
    F.Free;
  end;
  Writeln(Line);
end;

procedure Wholes;
begin
  Writeln('Whole numbers and booleans:');
  RoundTripWhole(wInt8, Low(Int8), 0, '-128');
  RoundTripWhole(wInt8, High(Int8), 0, '127');
  RoundTripWhole(wInt16, Low(Int16), 0, '-32768');
  RoundTripWhole(wInt16, High(Int16), 0, '32767');
  RoundTripWhole(wInt32, Low(Int32), 0, '-2147483648');
  RoundTripWhole(wInt32, High(Int32), 0, '2147483647');
  RoundTripWhole(wUInt8, 0, High(UInt8), '255');
  RoundTripWhole(wUInt16, 0, High(UInt16), '65535');
  RoundTripWhole(wUInt32, 0, High(UInt32), '4294967295');
  RoundTripWhole(wUInt64, 0, High(UInt64), '18446744073709551615');
  RoundTripWhole(wUInt64, 0, 0, '0');
  RoundTripWhole(wNativeInt, Low(NativeInt), 0, IntToStr(Low(NativeInt)));
  RoundTripWhole(wNativeInt, High(NativeInt), 0, IntToStr(High(NativeInt)));
  RoundTripWhole(wNativeUInt, 0, High(NativeUInt), IntToStr(QWord(High(NativeUInt))));
  RoundTripWhole(wLongBool, 1, 0, 'True');
  RoundTripWhole(wLongBool, 0, 0, 'False');
  RoundTripWhole(wByteBool, 1, 0, 'True');
  RoundTripWhole(wByteBool, 0, 0, 'False');
  RoundTripWhole(wWordBool, 1, 0, 'True');
  RoundTripWhole(wWordBool, 0, 0, 'False');
  DefaultsWhole(wInt8, ['128', '-129', 'x', '']);
  DefaultsWhole(wInt16, ['32768', '-32769']);
  DefaultsWhole(wInt32, ['2147483648', '-2147483649']);
  DefaultsWhole(wUInt8, ['256', '-1']);
  DefaultsWhole(wUInt16, ['65536', '-1']);
  DefaultsWhole(wUInt32, ['4294967296', '-1']);
  DefaultsWhole(wUInt64, ['18446744073709551616', '-1']);
  DefaultsWhole(wNativeInt, ['9223372036854775808', '1.5']);
  DefaultsWhole(wNativeUInt, ['-1', '18446744073709551616']);
  DefaultsWhole(wLongBool, ['x', '']);
end;

{ --- Characters --- }

procedure RoundTripChar(const Title: string; C: Char; W: WideChar);
var
  F: TIniFileMine;
  SameC, SameA, SameW: Boolean;
  Before: RawByteString;
  Lines: string;
begin
  { Char and AnsiChar: one key each in turn, WideChar after them. }
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  F.CheckWriteChar('Sec', 'x', C);
  F.Free;
  F := TIniFileMine.Create(Path);
  SameC := F.ReadChar('Sec', 'x', '?') = C;
  SameA := F.ReadAnsiChar('Sec', 'x', '?') = C;
  Lines := StoredLine;
  Before := FileBytes(Path);
  F.CheckWriteAnsiChar('Sec', 'x', C);
  F.Free;
  Writeln(Title, ' Char -> ', Lines, ', read back ', Ok(SameC and SameA), ', written again ',
    Ok(SameBytes(FileBytes(Path), Before)));
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  F.CheckWriteWideChar('Sec', 'x', W);
  F.Free;
  F := TIniFileMine.Create(Path);
  SameW := F.ReadWideChar('Sec', 'x', '?') = W;
  Before := FileBytes(Path);
  F.CheckWriteWideChar('Sec', 'x', W);
  F.Free;
  Report(Title + ' WideChar', SameW, SameBytes(FileBytes(Path), Before));
end;

procedure Chars;
var
  F: TIniFileMine;
begin
  Writeln('Characters:');
  RoundTripChar('letter', 'a', 'a');
  RoundTripChar('blank', ' ', ' ');
  RoundTripChar('double quote', '"', '"');
  RoundTripChar('apostrophe', '''', '''');
  RoundTripChar('equals sign', '=', '=');
  RoundTripChar('semicolon', ';', ';');
  RoundTripChar('hash', '#', '#');
  RoundTripChar('tab', #9, #9);
  RoundTripChar('high byte / Japanese', #$E9, WideChar($3042));
  PutValue('ab');
  F := TIniFileMine.Create(Path);
  Writeln('two characters read as the default: ', Ok((F.ReadChar('Sec', 'x', '?') = '?') and
    (F.ReadAnsiChar('Sec', 'x', '?') = '?') and (F.ReadWideChar('Sec', 'x', '?') = '?')));
  F.Free;
  PutValue('');
  F := TIniFileMine.Create(Path);
  Writeln('an empty text reads as the default: ', Ok((F.ReadChar('Sec', 'x', '?') = '?') and
    (F.ReadWideChar('Sec', 'x', '?') = '?')));
  F.Free;
end;

{ --- Date and time --- }

procedure RoundTripDate(const Title: string; Value: TDateTime; const Expected: TDateTime);
var
  F: TIniFileMine;
  Back: TDateTime;
  Before: RawByteString;
  Same: Boolean;
begin
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  F.CheckWriteTDateTime('Sec', 'x', Value);
  F.Free;
  F := TIniFileMine.Create(Path);
  Back := F.ReadTDateTime('Sec', 'x', -12345);
  Before := FileBytes(Path);
  F.CheckWriteTDateTime('Sec', 'x', Back);
  F.CheckWriteTDateTime('Sec', 'x', Value);
  F.Free;
  if IsNan(Expected) then
    Same := IsNan(Back)
  else
    Same := not IsNan(Back) and (Back = Expected);
  Report(Title, Same,
    SameBytes(FileBytes(Path), Before));
end;

procedure ReadDate(const Text: string);
var
  F: TIniFileMine;
  Back: TDateTime;
begin
  PutValue(Text);
  F := TIniFileMine.Create(Path);
  Back := F.ReadTDateTime('Sec', 'x', -12345);
  F.Free;
  if Back = -12345 then
    Writeln('  ', Q(Text), ' reads as the default')
  else
    Writeln('  ', Q(Text), ' reads as ', FormatDateTime('yyyy"-"mm"-"dd hh":"nn":"ss"."zzz', Back));
end;

procedure Dates;
var
  Exact: TDateTime;
begin
  Writeln('Date and time (date separator ', Q(DefaultFormatSettings.DateSeparator),
    ', decimal separator ', Q(DefaultFormatSettings.DecimalSeparator), '):');
  Exact := EncodeDate(2026, 12, 14) + EncodeTime(10, 30, 0, 0);
  RoundTripDate('2026-12-14 10:30', Exact, Exact);
  Exact := EncodeDate(2026, 12, 14) + EncodeTime(23, 59, 59, 999);
  RoundTripDate('last millisecond of a day', Exact, Exact);
  RoundTripDate('half a millisecond before midnight', Exact + 0.6 / MSecsPerDay,
    EncodeDate(2026, 12, 15));
  RoundTripDate('0.4 ms after a millisecond', EncodeDate(2000, 2, 29) + 123.4 / MSecsPerDay,
    EncodeDate(2000, 2, 29) + EncodeTime(0, 0, 0, 123));
  RoundTripDate('zero', 0, 0);
  RoundTripDate('1899-12-29 06:00 (-1.25)', -1.25, -1.25);
  RoundTripDate('0001-01-01', EncodeDate(1, 1, 1), EncodeDate(1, 1, 1));
  Exact := EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999);
  RoundTripDate('9999-12-31 23:59:59.999', Exact, Exact);
  RoundTripDate('beyond the year 9999', 3e6, 3e6);
  RoundTripDate('before the year 1', -7e5, -7e5);
  RoundTripDate('Nan', NaN, NaN);
  ReadDate('2026-12-14');
  ReadDate('2026-12-14T10:30:00');
  ReadDate('2026-12-14 10:30:00.5');
  ReadDate('2026-12-14T10:30:00.05');
  ReadDate('46000.5');
  ReadDate('2026-02-30');
  ReadDate('2026-12-14T24:00:00');
  ReadDate('2026-12-14T10:30:00.0001');
  ReadDate('2026-12-14T10:30');
  ReadDate('14.12.2026');
  ReadDate('');
end;

var
  Saved: TFormatSettings;

begin
  Path := ExpandFileName('text_ini.ini');
  Texts;
  Wholes;
  Chars;
  Saved := DefaultFormatSettings;
  Dates;
  DefaultFormatSettings.DateSeparator := '.';
  DefaultFormatSettings.TimeSeparator := '-';
  DefaultFormatSettings.DecimalSeparator := ',';
  DefaultFormatSettings.ShortDateFormat := 'dd.mm.yyyy';
  Dates;
  DefaultFormatSettings := Saved;
  RemoveFile(Path);
end.
