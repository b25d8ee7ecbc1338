{ A unit generated from defs/Unicode.txt (UTF-8): every text type and
  WideChar with Polish, Japanese and an emoji, and TDateTime values written
  as ISO 8601 dates and times. Each value must be exactly what the
  definition file says after InitialSelf, after a save and a read through
  the INI file, and after a second round with other values. The expected
  values are spelled here in bytes, so that this program does not depend on
  how its own source is read.
  A ShortString has no code page: a text from a UTF-8 unit is converted to
  the program's, which on Unix takes a wide string manager (cwstring, or
  the LCL's) to be UTF-8, as in every Lazarus program. }
program unicode_ini;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  {$IFDEF UNIX}cwstring,{$ENDIF}
  SysUtils,
  testutil,
  Unicode;

var
  Ini: string;

{ The bytes of a text, those above 127 as \xHH. }
function Shown(const S: RawByteString): string;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to Length(S) do
    if Ord(S[I]) > 127 then
      Result := Result + '\x' + IntToHex(Ord(S[I]), 2)
    else
      Result := Result + S[I];
end;

{ A text as its UTF-8 bytes, whatever its type. }
function U8(const S: UnicodeString): RawByteString;
begin
  Result := UTF8Encode(S);
end;

{ Bytes taken as UTF-8, without conversion. }
function AsUtf8(const S: RawByteString): UTF8String;
var
  Copy: RawByteString;
begin
  Copy := S;
  SetCodePage(Copy, CP_UTF8, False);
  Result := Copy;
end;

{ The bytes an 8-bit text holds, without conversion. }
function Raw(const S: RawByteString): RawByteString;
begin
  Result := S;
  SetCodePage(Result, CP_NONE, False);
end;

function Stamp(Value: TDateTime): string;
begin
  Result := FormatDateTime('yyyy"-"mm"-"dd"T"hh":"nn":"ss"."zzz', Value);
end;

const
  Lodz = #$C5#$81#$C3#$B3'd'#$C5#$BA;
  Nihon = #$E6#$97#$A5#$E6#$9C#$AC;
  Smile = #$F0#$9F#$98#$80;
  Zazolc = 'Za'#$C5#$BC#$C3#$B3#$C5#$82#$C4#$87;

procedure Check(const Title: string; W: TIniter; const A, C, D, E, G: RawByteString;
  J, K: Word; M, N, O, P, Q: TDateTime);
begin
  Writeln(Title);
  Writeln('  string         ', Shown(Raw(W.Geta)), ' ', Ok(Raw(W.Geta) = A));
  Writeln('  AnsiString     ', Shown(Raw(W.Getb)), ' ', Ok(Raw(W.Getb) = Lodz));
  Writeln('  UnicodeString  ', Shown(U8(W.Getc)), ' ', Length(W.Getc), ' ', Ok(U8(W.Getc) = C));
  Writeln('  WideString     ', Shown(U8(W.Getd)), ' ', Length(W.Getd), ' ', Ok(U8(W.Getd) = D));
  Writeln('  UTF8String     ', Shown(Raw(W.Gete)), ' ', Ok(Raw(W.Gete) = E));
  Writeln('  RawByteString  ', Shown(Raw(W.Getf)), ' ', Ok(Raw(W.Getf) = Zazolc));
  Writeln('  TFileName      ', Shown(Raw(W.Getg)), ' ', Ok(Raw(W.Getg) = G));
  Writeln('  TCaption       ', Shown(Raw(W.Geth)), ' ', Ok(Raw(W.Geth) = Zazolc));
  Writeln('  ShortString    ', Shown(Raw(RawByteString(W.Geti))), ' ',
    Ok(Raw(RawByteString(W.Geti)) = Lodz));
  Writeln('  WideChar       ', IntToHex(Ord(W.Getj), 4), ' ', Ok(Ord(W.Getj) = J));
  Writeln('  WideChar       ', IntToHex(Ord(W.Getk), 4), ' ', Ok(Ord(W.Getk) = K));
  Writeln('  Char           ', W.Getl, ' ', Ok(W.Getl = 'x'));
  Writeln('  TDateTime      ', Stamp(W.Getm), ' ', Ok(W.Getm = M));
  Writeln('  TDateTime      ', Stamp(W.Getn), ' ', Ok(W.Getn = N));
  Writeln('  TDateTime      ', Stamp(W.Geto), ' ', Ok(W.Geto = O));
  Writeln('  TDateTime      ', Stamp(W.Getp), ' ', Ok(W.Getp = P));
  Writeln('  TDateTime      ', Stamp(W.Getq), ' ', Ok(W.Getq = Q));
end;

procedure ShowIni;
var
  Lines: string;
begin
  Lines := StringReplace(TrimRight(Shown(FileBytes(Ini))), #13, '', [rfReplaceAll]);
  Writeln('  INI file:');
  Writeln('  | ', StringReplace(Lines, #10, #10'  | ', [rfReplaceAll]));
end;

var
  W: TIniter;
  Day: TDateTime;
  Saved: RawByteString;
begin
  Ini := ChangeFileExt(ParamStr(0), '.ini');
  RemoveFile(Ini);
  Day := EncodeDate(2026, 12, 14);
  W := TIniter.Create;
  Check('as the definition file says (InitialSelf)', W, Lodz + ' ' + Nihon + ' ' + Smile,
    Lodz + ' ' + Nihon + ' ' + Smile, Nihon + #$E8#$AA#$9E, Lodz + ' ' + Smile,
    Nihon + '.txt', $0142, $65E5, Day, Day + EncodeTime(10, 30, 0, 250),
    Day + EncodeTime(23, 59, 0, 0), EncodeTime(10, 30, 0, 0), EncodeTime(0, 0, 1, 500));
  W.Free;
  ShowIni;

  W := TIniter.Create;
  Check('read back from the INI file', W, Lodz + ' ' + Nihon + ' ' + Smile,
    Lodz + ' ' + Nihon + ' ' + Smile, Nihon + #$E8#$AA#$9E, Lodz + ' ' + Smile,
    Nihon + '.txt', $0142, $65E5, Day, Day + EncodeTime(10, 30, 0, 250),
    Day + EncodeTime(23, 59, 0, 0), EncodeTime(10, 30, 0, 0), EncodeTime(0, 0, 1, 500));
  { Other values: the texts in another order, a character of the
    Japanese syllabary, other moments. }
  W.Seta(AsUtf8(Smile + Lodz));
  W.Setc(UTF8Decode(AsUtf8(Smile + Nihon)));
  W.Setd(UTF8Decode(AsUtf8(Lodz)));
  W.Sete(AsUtf8(Nihon));
  W.Setg(AsUtf8(Lodz + '.ini'));
  W.Setj(WideChar($3042));
  W.Setk(WideChar($00F3));
  W.Setm(Day + 1);
  W.Setn(Day + EncodeTime(0, 0, 0, 1));
  W.Free;
  Saved := FileBytes(Ini);
  ShowIni;

  W := TIniter.Create;
  Check('other values, read back', W, Smile + Lodz, Smile + Nihon, Lodz, Nihon,
    Lodz + '.ini', $3042, $00F3, Day + 1, Day + EncodeTime(0, 0, 0, 1),
    Day + EncodeTime(23, 59, 0, 0), EncodeTime(10, 30, 0, 0), EncodeTime(0, 0, 1, 500));
  W.Free;
  Writeln('  a save that changes nothing leaves the file byte for byte: ',
    Ok(SameBytes(FileBytes(Ini), Saved)));
  RemoveFile(Ini);
end.
