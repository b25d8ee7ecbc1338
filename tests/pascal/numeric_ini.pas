{ TIniFileMine's operations for the numeric and text types, called the way
  generated units call them (Readdouble, CheckWritedouble): every value is
  written to a fresh file, the stored line is shown, the value is read back
  and must be exactly the same, and writing it again must leave the file
  untouched. Then stored texts that are no number of the type, or out of
  its range, must read as the default.

  The whole table runs twice, with a point and with a comma as the locale's
  decimal separator; both runs must print the same. TIniFileMine is myobj's
  name for the class (the last unit in the uses clause), as in the demo. }
program numeric_ini;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  Classes,
  Math,
  testutil,
  Morvane_common,
  myobj;

var
  Path: string;
  Printout: TStringList;

procedure Say(const Line: string);
begin
  Printout.Add(Line);
end;

{ The value's line in the file, as written. }
function StoredLine: string;
var
  Lines: TStringList;
  I: Integer;
begin
  Result := '(no line)';
  Lines := TStringList.Create;
  try
    Lines.Text := FileBytes(Path);
    for I := 0 to Lines.Count - 1 do
      if Lines.Names[I] = 'x' then
        Result := Lines[I];
  finally
    Lines.Free;
  end;
end;

procedure PutValue(const Text: string);
begin
  PutFile(Path, '[Sec]' + #13#10 + 'x=' + Text + #13#10);
end;

{ The printout of one round trip: the stored line, the read back, and the
  second write. }
procedure Report(const Title: string; Same: Boolean; const Line: string;
  Unchanged: Boolean);
begin
  Say(Format('%s -> %s, read back %s, written again %s',
    [Title, Line, Ok(Same), Ok(Unchanged)]));
end;

{ Same bits, or Nan for Nan. }
function SameSingle(A, B: Single): Boolean;
begin
  Result := (IsNan(A) and IsNan(B)) or CompareMem(@A, @B, SizeOf(A));
end;

function SameDouble(A, B: Double): Boolean;
begin
  Result := (IsNan(A) and IsNan(B)) or CompareMem(@A, @B, SizeOf(A));
end;

function SameExtended(A, B: Extended): Boolean;
begin
{$IFDEF FPC_HAS_TYPE_EXTENDED}
  Result := (IsNan(A) and IsNan(B)) or CompareMem(@A, @B, 10);
{$ELSE}
  Result := (IsNan(A) and IsNan(B)) or CompareMem(@A, @B, SizeOf(A));
{$ENDIF}
end;

type
  TWhole = (wShortint, wSmallint, wLongint, wInt64, wInteger, wByte, wWord,
    wCardinal, wLongword, wQWord);

const
  WholeName: array[TWhole] of string = ('shortint', 'smallint', 'longint',
    'int64', 'integer', 'byte', 'word', 'cardinal', 'longword', 'qword');

{ Writes Value as the type, then reads it with Default; the value read is
  given back in Back. Signed types carry their value in Signed, unsigned
  ones in Unsigned. }
procedure WriteWhole(F: TIniFileMine; Kind: TWhole; Signed: Int64; Unsigned: QWord);
begin
  case Kind of
    wShortint: F.CheckWriteshortint('Sec', 'x', Signed);
    wSmallint: F.CheckWritesmallint('Sec', 'x', Signed);
    wLongint: F.CheckWritelongint('Sec', 'x', Signed);
    wInt64: F.CheckWriteint64('Sec', 'x', Signed);
    wInteger: F.CheckWriteinteger('Sec', 'x', Signed);
    wByte: F.CheckWritebyte('Sec', 'x', Unsigned);
    wWord: F.CheckWriteword('Sec', 'x', Unsigned);
    wCardinal: F.CheckWritecardinal('Sec', 'x', Unsigned);
    wLongword: F.CheckWritelongword('Sec', 'x', Unsigned);
    wQWord: F.CheckWriteqword('Sec', 'x', Unsigned);
  end;
end;

{ Reads the key as the type with a default of 7 (signed and unsigned). }
procedure ReadWhole(F: TIniFileMine; Kind: TWhole; out Signed: Int64; out Unsigned: QWord);
begin
  Signed := 0;
  Unsigned := 0;
  case Kind of
    wShortint: Signed := F.Readshortint('Sec', 'x', 7);
    wSmallint: Signed := F.Readsmallint('Sec', 'x', 7);
    wLongint: Signed := F.Readlongint('Sec', 'x', 7);
    wInt64: Signed := F.Readint64('Sec', 'x', 7);
    wInteger: Signed := F.Readinteger('Sec', 'x', 7);
    wByte: Unsigned := F.Readbyte('Sec', 'x', 7);
    wWord: Unsigned := F.Readword('Sec', 'x', 7);
    wCardinal: Unsigned := F.Readcardinal('Sec', 'x', 7);
    wLongword: Unsigned := F.Readlongword('Sec', 'x', 7);
    wQWord: Unsigned := F.Readqword('Sec', 'x', 7);
  end;
end;

function IsSigned(Kind: TWhole): Boolean;
begin
  Result := Kind in [wShortint, wSmallint, wLongint, wInt64, wInteger];
end;

procedure RoundTripWhole(Kind: TWhole; const Title: string; Signed: Int64; Unsigned: QWord);
var
  F: TIniFileMine;
  BackSigned: Int64;
  BackUnsigned: QWord;
  Line: string;
  Before: RawByteString;
  Same: Boolean;
begin
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  try
    WriteWhole(F, Kind, Signed, Unsigned);
  finally
    F.Free;
  end;
  Line := StoredLine;
  Before := FileBytes(Path);
  F := TIniFileMine.Create(Path);
  try
    ReadWhole(F, Kind, BackSigned, BackUnsigned);
    WriteWhole(F, Kind, Signed, Unsigned);
  finally
    F.Free;
  end;
  if IsSigned(Kind) then
    Same := BackSigned = Signed
  else
    Same := BackUnsigned = Unsigned;
  Report(WholeName[Kind] + ' ' + Title, Same, Line, SameBytes(Before, FileBytes(Path)));
end;

{ Each stored text must read as the default 7. }
procedure DefaultsWhole(Kind: TWhole; const Texts: array of string);
var
  F: TIniFileMine;
  I: Integer;
  Signed: Int64;
  Unsigned: QWord;
  Bad: string;
begin
  Bad := '';
  for I := Low(Texts) to High(Texts) do
  begin
    PutValue(Texts[I]);
    F := TIniFileMine.Create(Path);
    try
      ReadWhole(F, Kind, Signed, Unsigned);
    finally
      F.Free;
    end;
    if (IsSigned(Kind) and (Signed <> 7)) or (not IsSigned(Kind) and (Unsigned <> 7)) then
      Bad := Bad + ' ' + Q(Texts[I]);
  end;
  if Bad = '' then
    Bad := 'ok'
  else
    Bad := 'FAILED for' + Bad;
  Say(Format('%s reads as the default: %d texts %s', [WholeName[Kind], Length(Texts), Bad]));
end;

{ A stored text that is a number of the type, in another spelling: it reads
  as that number, and writing the number leaves the file untouched. }
procedure SpellingWhole(Kind: TWhole; const Text: string; Signed: Int64; Unsigned: QWord);
var
  F: TIniFileMine;
  BackSigned: Int64;
  BackUnsigned: QWord;
  Same: Boolean;
begin
  PutValue(Text);
  F := TIniFileMine.Create(Path);
  try
    ReadWhole(F, Kind, BackSigned, BackUnsigned);
    WriteWhole(F, Kind, Signed, Unsigned);
  finally
    F.Free;
  end;
  if IsSigned(Kind) then
    Same := BackSigned = Signed
  else
    Same := BackUnsigned = Unsigned;
  Say(Format('%s stored as %s: read %s, written again %s',
    [WholeName[Kind], Q(Text), Ok(Same), Ok(StoredLine = 'x=' + Text)]));
end;

type
  TReal = (rSingle, rDouble, rExtended, rReal, rCurrency);

const
  RealName: array[TReal] of string = ('single', 'double', 'extended', 'real', 'currency');

{ Real values travel as Extended in the test; each is first narrowed to
  its type (Currency rounds to four decimals). }
procedure WriteReal(F: TIniFileMine; Kind: TReal; S: Single; D: Double; E: Extended; C: Currency);
begin
  case Kind of
    rSingle: F.CheckWritesingle('Sec', 'x', S);
    rDouble: F.CheckWritedouble('Sec', 'x', D);
    rExtended: F.CheckWriteextended('Sec', 'x', E);
    rReal: F.CheckWritereal('Sec', 'x', D);
    rCurrency: F.CheckWritecurrency('Sec', 'x', C);
  end;
end;

{ Reads with the default 1.5 and tells whether the value read is the same
  as the one given. }
function ReadsAs(F: TIniFileMine; Kind: TReal; S: Single; D: Double; E: Extended; C: Currency): Boolean;
begin
  case Kind of
    rSingle: Result := SameSingle(F.Readsingle('Sec', 'x', 1.5), S);
    rDouble: Result := SameDouble(F.Readdouble('Sec', 'x', 1.5), D);
    rExtended: Result := SameExtended(F.Readextended('Sec', 'x', 1.5), E);
    rReal: Result := SameDouble(F.Readreal('Sec', 'x', 1.5), D);
    rCurrency: Result := F.Readcurrency('Sec', 'x', 1.5) = C;
  else
    Result := False;
  end;
end;

function RoundTripRealOk(Kind: TReal; S: Single; D: Double; E: Extended; C: Currency;
  out Line: string; out Unchanged: Boolean): Boolean;
var
  F: TIniFileMine;
  Before: RawByteString;
begin
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  try
    WriteReal(F, Kind, S, D, E, C);
  finally
    F.Free;
  end;
  Line := StoredLine;
  Before := FileBytes(Path);
  F := TIniFileMine.Create(Path);
  try
    Result := ReadsAs(F, Kind, S, D, E, C);
    WriteReal(F, Kind, S, D, E, C);
  finally
    F.Free;
  end;
  Unchanged := SameBytes(Before, FileBytes(Path));
end;

procedure RoundTripSingle(const Title: string; Value: Single);
var
  Line: string;
  Unchanged: Boolean;
begin
  Report('single ' + Title, RoundTripRealOk(rSingle, Value, 0, 0, 0, Line, Unchanged), Line, Unchanged);
end;

procedure RoundTripDouble(const Title: string; Value: Double);
var
  Line: string;
  Unchanged: Boolean;
begin
  Report('double ' + Title, RoundTripRealOk(rDouble, 0, Value, 0, 0, Line, Unchanged), Line, Unchanged);
end;

procedure RoundTripExtended(const Title: string; Value: Extended);
var
  Line: string;
  Unchanged: Boolean;
begin
  Report('extended ' + Title, RoundTripRealOk(rExtended, 0, 0, Value, 0, Line, Unchanged), Line, Unchanged);
end;

procedure RoundTripReal(const Title: string; Value: Real);
var
  Line: string;
  Unchanged: Boolean;
begin
  Report('real ' + Title, RoundTripRealOk(rReal, 0, Value, 0, 0, Line, Unchanged), Line, Unchanged);
end;

procedure RoundTripCurrency(const Title: string; Value: Currency);
var
  Line: string;
  Unchanged: Boolean;
begin
  Report('currency ' + Title, RoundTripRealOk(rCurrency, 0, 0, 0, Value, Line, Unchanged), Line, Unchanged);
end;

{ Each stored text must read as the default 1.5. }
procedure DefaultsReal(Kind: TReal; const Texts: array of string);
var
  F: TIniFileMine;
  I: Integer;
  Bad: string;
begin
  Bad := '';
  for I := Low(Texts) to High(Texts) do
  begin
    PutValue(Texts[I]);
    F := TIniFileMine.Create(Path);
    try
      if not ReadsAs(F, Kind, 1.5, 1.5, 1.5, 1.5) then
        Bad := Bad + ' ' + Q(Texts[I]);
    finally
      F.Free;
    end;
  end;
  if Bad = '' then
    Bad := 'ok'
  else
    Bad := 'FAILED for' + Bad;
  Say(Format('%s reads as the default: %d texts %s', [RealName[Kind], Length(Texts), Bad]));
end;

{ A stored text in another spelling of a value: it reads as that value, and
  writing the value leaves the file untouched. }
procedure SpellingReal(Kind: TReal; const Text: string; S: Single; D: Double; E: Extended; C: Currency);
var
  F: TIniFileMine;
  Same: Boolean;
begin
  PutValue(Text);
  F := TIniFileMine.Create(Path);
  try
    Same := ReadsAs(F, Kind, S, D, E, C);
    WriteReal(F, Kind, S, D, E, C);
  finally
    F.Free;
  end;
  Say(Format('%s stored as %s: read %s, written again %s',
    [RealName[Kind], Q(Text), Ok(Same), Ok(StoredLine = 'x=' + Text)]));
end;

{ Many values from random bits (every exponent, subnormals, Nan and the
  infinities included) must come back exactly. }
procedure RandomRoundTrips(Count: Integer);
var
  I, BadSingle, BadDouble, BadExtended: Integer;
  Bits32: LongWord;
  Bits64: QWord;
  S: Single;
  D: Double;
  E: Extended;
  Line: string;
  Unchanged: Boolean;
begin
  RandSeed := 20240611;
  BadSingle := 0;
  BadDouble := 0;
  BadExtended := 0;
  for I := 1 to Count do
  begin
    Bits32 := LongWord(Random($10000)) shl 16 or LongWord(Random($10000));
    Move(Bits32, S, SizeOf(S));
    if not RoundTripRealOk(rSingle, S, 0, 0, 0, Line, Unchanged) or not Unchanged then
      Inc(BadSingle);
    Bits64 := QWord(Bits32) shl 32 or LongWord(Random($10000)) shl 16 or LongWord(Random($10000));
    Move(Bits64, D, SizeOf(D));
    if not RoundTripRealOk(rDouble, 0, D, 0, 0, Line, Unchanged) or not Unchanged then
      Inc(BadDouble);
    E := (1 + Random) * Power(2.0, Random(32000) - 16000);
    if Odd(I) then
      E := -E;
    if not RoundTripRealOk(rExtended, 0, 0, E, 0, Line, Unchanged) or not Unchanged then
      Inc(BadExtended);
  end;
  Say(Format('%d random values of each real type come back exactly: single %s, double %s, extended %s',
    [Count, Ok(BadSingle = 0), Ok(BadDouble = 0), Ok(BadExtended = 0)]));
end;

{ The text types: stored as written, read back the same. }
procedure TextTypes;
const
  Plain = 'C:\Data\a b.txt';
var
  F: TIniFileMine;
  U: UnicodeString;
  W: WideString;
  Utf: UTF8String;
  Same: Boolean;
  Line: string;
begin
  U := 'caf' + WideChar($E9) + ' ' + WideChar($3042) + WideChar($D83D) + WideChar($DE00);
  W := U;
  Utf := UTF8Encode(U);
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  try
    F.CheckWriteansistring('Sec', 'a', Plain);
    F.CheckWriteshortstring('Sec', 'b', Plain);
    F.CheckWriterawbytestring('Sec', 'c', Plain);
    F.CheckWritetfilename('Sec', 'd', Plain);
    F.CheckWritetcaption('Sec', 'e', Plain);
    F.CheckWriteunicodestring('Sec', 'f', U);
    F.CheckWritewidestring('Sec', 'g', W);
    F.CheckWriteutf8string('Sec', 'h', Utf);
  finally
    F.Free;
  end;
  Line := FileBytes(Path);
  F := TIniFileMine.Create(Path);
  try
    Same := (F.Readansistring('Sec', 'a', '') = Plain)
      and (F.Readshortstring('Sec', 'b', '') = Plain)
      and (F.Readrawbytestring('Sec', 'c', '') = Plain)
      and (F.Readtfilename('Sec', 'd', '') = Plain)
      and (F.Readtcaption('Sec', 'e', '') = Plain)
      and (F.Readunicodestring('Sec', 'f', '') = U)
      and (F.Readwidestring('Sec', 'g', '') = W)
      and (F.Readutf8string('Sec', 'h', '') = Utf)
      and (F.Readunicodestring('Sec', 'missing', U) = U);
    F.CheckWriteansistring('Sec', 'a', Plain);
    F.CheckWriteunicodestring('Sec', 'f', U);
    F.CheckWriteutf8string('Sec', 'h', Utf);
  finally
    F.Free;
  end;
  Say('text types read back the same: ' + Ok(Same) + ', written again ' +
    Ok(SameBytes(Line, FileBytes(Path))));
  Say('UnicodeString stored as UTF-8: ' +
    Ok(Pos(RawByteString('f=caf'#$C3#$A9' '#$E3#$81#$82#$F0#$9F#$98#$80), Line) > 0));
end;

{ The Currency whose ten-thousandths are Scaled. }
function CurrencyOf(Scaled: Int64): Currency;
begin
  Move(Scaled, Result, SizeOf(Result));
end;

procedure RunTable;
var
  Third: Extended;
begin
  Say('-- whole numbers: boundaries');
  RoundTripWhole(wShortint, 'Low', Low(ShortInt), 0);
  RoundTripWhole(wShortint, 'High', High(ShortInt), 0);
  RoundTripWhole(wSmallint, 'Low', Low(SmallInt), 0);
  RoundTripWhole(wSmallint, 'High', High(SmallInt), 0);
  RoundTripWhole(wLongint, 'Low', Low(LongInt), 0);
  RoundTripWhole(wLongint, 'High', High(LongInt), 0);
  RoundTripWhole(wInt64, 'Low', Low(Int64), 0);
  RoundTripWhole(wInt64, 'High', High(Int64), 0);
  RoundTripWhole(wInt64, '-1', -1, 0);
  RoundTripWhole(wInteger, 'Low', Low(Integer), 0);
  RoundTripWhole(wByte, '0', 0, 0);
  RoundTripWhole(wByte, 'High', 0, High(Byte));
  RoundTripWhole(wWord, 'High', 0, High(Word));
  RoundTripWhole(wCardinal, 'High', 0, High(Cardinal));
  RoundTripWhole(wLongword, 'High', 0, High(LongWord));
  RoundTripWhole(wQWord, 'High', 0, High(QWord));
  RoundTripWhole(wQWord, '0', 0, 0);

  Say('-- whole numbers: other spellings');
  SpellingWhole(wShortint, '+5', 5, 0);
  SpellingWhole(wSmallint, '-007', -7, 0);
  SpellingWhole(wByte, '$FF', 0, 255);
  SpellingWhole(wQWord, '18446744073709551615', 0, High(QWord));

  Say('-- whole numbers: no number, or out of range');
  DefaultsWhole(wShortint, ['128', '-129', '1.0', '1e2', 'abc', '', '7x', '1,5']);
  DefaultsWhole(wSmallint, ['32768', '-32769', '0.5']);
  DefaultsWhole(wLongint, ['2147483648', '-2147483649', 'ten']);
  DefaultsWhole(wInt64, ['9223372036854775808', '-9223372036854775809', '1.5']);
  DefaultsWhole(wByte, ['256', '-1', '-0', '2.0']);
  DefaultsWhole(wWord, ['65536', '-1']);
  DefaultsWhole(wCardinal, ['4294967296', '-1']);
  DefaultsWhole(wLongword, ['4294967296', '-5']);
  DefaultsWhole(wQWord, ['18446744073709551616', '-1', 'x']);

  Say('-- real numbers: values');
  Third := 1;
  Third := Third / 3;
  RoundTripSingle('0.1', 0.1);
  RoundTripSingle('-1.5', -1.5);
  RoundTripSingle('1/3', Third);
  RoundTripSingle('MaxSingle', MaxSingle);
  RoundTripSingle('smallest normal', MinSingle);
  RoundTripSingle('smallest subnormal', 1.4E-45);
  RoundTripSingle('-0', -0.0);
  RoundTripSingle('Nan', NaN);
  RoundTripSingle('+Inf', Infinity);
  RoundTripSingle('-Inf', NegInfinity);
  RoundTripDouble('0.1', 0.1);
  RoundTripDouble('1/3', Third);
  RoundTripDouble('-2.5e-300', -2.5E-300);
  RoundTripDouble('123456789.125', 123456789.125);
  RoundTripDouble('MaxDouble', MaxDouble);
  RoundTripDouble('smallest normal', MinDouble);
  RoundTripDouble('smallest subnormal', 4.9406564584124654E-324);
  RoundTripDouble('-0', -0.0);
  RoundTripDouble('Nan', NaN);
  RoundTripDouble('-Inf', NegInfinity);
  RoundTripExtended('0.1', 0.1);
  RoundTripExtended('1/3', Third);
  RoundTripExtended('Pi', Pi);
  RoundTripExtended('-1e4000', -1E4000);
  RoundTripExtended('1e-4940', 1E-4940);
  RoundTripExtended('Nan', NaN);
  RoundTripExtended('+Inf', Infinity);
  RoundTripReal('0.1', 0.1);
  RoundTripReal('-1e300', -1E300);
  RoundTripCurrency('0', 0);
  RoundTripCurrency('12.34', 12.34);
  RoundTripCurrency('-0.0001', -0.0001);
  RoundTripCurrency('High', CurrencyOf(High(Int64)));
  RoundTripCurrency('Low', CurrencyOf(Low(Int64)));
  RandomRoundTrips(1000);

  Say('-- real numbers: other spellings');
  SpellingReal(rDouble, '1.50', 0, 1.5, 0, 0);
  SpellingReal(rDouble, '1e3', 0, 1000, 0, 0);
  SpellingReal(rDouble, '.25', 0, 0.25, 0, 0);
  SpellingReal(rSingle, '3.4028235E38', MaxSingle, 0, 0, 0);
  SpellingReal(rCurrency, '1.23456', 0, 0, 0, 1.2346);
  SpellingReal(rCurrency, '-0.00005', 0, 0, 0, -0.0001);
  SpellingReal(rCurrency, '+7.', 0, 0, 0, 7);

  Say('-- real numbers: no number, or out of range');
  DefaultsReal(rSingle, ['1,5', 'abc', '', '.', '-', '1e', '3.5e38', '-1e39', '1.5x']);
  DefaultsReal(rDouble, ['1,5', 'abc', '', '.', '1e309', '-1e400', '0x10']);
  DefaultsReal(rExtended, ['1,5', '', '1e5000']);
  DefaultsReal(rReal, ['1,5', '1e309']);
  DefaultsReal(rCurrency, ['1,5', '', '.', '-', '1e3', '922337203685477.5808',
    '-922337203685477.5809', '922337203685477.58075', '99999999999999999999', 'Nan']);

  Say('-- text types');
  TextTypes;
end;

var
  WithPoint: string;
  Lines: TStringList;
  I: Integer;
begin
  Path := ExpandFileName(ChangeFileExt(ParamStr(0), '.ini'));
  Printout := TStringList.Create;
  try
    DefaultFormatSettings.DecimalSeparator := '.';
    RunTable;
    WithPoint := Printout.Text;
    Write(WithPoint);
    Printout.Clear;
    DefaultFormatSettings.DecimalSeparator := ',';
    DefaultFormatSettings.ThousandSeparator := '.';
    RunTable;
    Writeln('-- with a comma as decimal separator');
    Writeln('the same printout: ', Ok(Printout.Text = WithPoint));
    { The lines that differ, as printed with the comma. }
    Lines := TStringList.Create;
    try
      Lines.Text := WithPoint;
      for I := 0 to Printout.Count - 1 do
        if (I >= Lines.Count) or (Lines[I] <> Printout[I]) then
          Writeln('  ', Printout[I]);
    finally
      Lines.Free;
    end;
  finally
    Printout.Free;
  end;
  RemoveFile(Path);
end.
