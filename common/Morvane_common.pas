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
  - values are trimmed when the file is read, and a value wholly enclosed
    in one pair of quotes (" or ') is read without them; "=", ";" and "#"
    inside a value are kept as they are;
  - a rewrite writes every line with the platform's line end (LF on Linux,
    CR LF on Windows) and a blank line between sections.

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
    is. A line break (CR or LF) cannot stand in an INI value: the write
    raises EIniLineBreak, which names the key, and writes nothing;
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
  IniFiles;

type
  { The text type of captions, as the visual class libraries name it, so
    that units with TCaption fields compile without them. }
  TCaption = type string;

  { Raised by the text writes of TIniFileMine for a value with a line break,
    which an INI file cannot hold; the message names the section and key. }
  EIniLineBreak = class(Exception);

  TIniFileMine = class(TIniFile)
  public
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
  Math;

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
  file's reader trims blanks and control characters off both ends and
  takes one pair of enclosing quotes off; such a value goes between double
  quotes. A line break would end the line; it is refused. }
function StoredText(const Section, Key, Value: string): string;
var
  Last: Integer;
begin
  if (Pos(#10, Value) > 0) or (Pos(#13, Value) > 0) then
    raise EIniLineBreak.CreateFmt(
      'The value of key "%s" in section "%s" holds a line break, which an INI file cannot keep',
      [Key, Section]);
  Result := Value;
  Last := Length(Value);
  if Last = 0 then
    Exit;
  if (Value[1] <= ' ') or (Value[Last] <= ' ') or
     ((Last > 1) and (Value[1] in ['"', '''']) and (Value[Last] = Value[1])) then
    Result := '"' + Value + '"';
end;

procedure TIniFileMine.CheckWriteString(const Section, Key, Value: string);
begin
  if ReadString(Section, Key, Value + '1') <> Value then
    WriteString(Section, Key, StoredText(Section, Key, Value));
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
