{ A unit generated from defs/TypeWords.txt: a field of every type word
  that a definition file may name beyond the classic ones, and two texts
  that the INI file's reader would trim or unquote. TIniter saves them
  (destructor) and reads them (constructor); every value must come back
  exactly, and a second save must leave the file byte for byte. }
program type_words;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  testutil,
  TypeWords;

var
  Ini: string;

{ Bytes above 127 as \xHH, so that the printout is the same everywhere. }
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

procedure Show(const Title: string; W: TIniter);
begin
  Writeln(Title);
  Writeln('  ', W.Geta, ' ', W.Getb, ' ', W.Getc, ' ', W.Getd, ' ', W.Gete, ' ', W.Getf, ' ',
    W.Getg, ' ', W.Geth, ' ', W.Geti);
  Writeln('  ', B(Boolean(W.Getj)), ' ', B(Boolean(W.Getk)), ' ', B(Boolean(W.Getl)), ' ',
    Q(W.Getm), ' ', Q(W.Getn), ' ', Q(Shown(UTF8Encode(UnicodeString(W.Geto)))));
  Writeln('  ', FormatDateTime('yyyy"-"mm"-"dd"T"hh":"nn":"ss"."zzz', W.Getp), ' ',
    Q(W.Getq), ' ', Q(W.Getr));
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
  Saved: RawByteString;
  Moment: TDateTime;
begin
  Ini := ChangeFileExt(ParamStr(0), '.ini');
  RemoveFile(Ini);
  W := TIniter.Create;
  Show('defaults', W);
  W.iniWrite;
  W.Free;
  ShowIni;

  Moment := EncodeDate(2026, 12, 14) + EncodeTime(10, 30, 0, 123);
  W := TIniter.Create;
  TWords(W).SetAllSelf(127, -32768, Low(Int32), 0, 1, 2, High(UInt64), Low(NativeInt),
    High(NativeUInt), False, True, False, ' ', '"', WideChar($3042), Moment,
    '  two leading blanks', '"quoted"');
  Show('set, saved by the destructor', W);
  W.Free;
  ShowIni;

  W := TIniter.Create;
  Show('read by the constructor', W);
  Writeln('  every value as set: ', Ok((W.Geta = 127) and (W.Getb = -32768) and
    (W.Getc = Low(Int32)) and (W.Getd = 0) and (W.Gete = 1) and (W.Getf = 2) and
    (W.Getg = High(UInt64)) and (W.Geth = Low(NativeInt)) and (W.Geti = High(NativeUInt)) and
    not W.Getj and W.Getk and not W.Getl and (W.Getm = ' ') and (W.Getn = '"') and
    (W.Geto = WideChar($3042)) and (W.Getp = Moment) and (W.Getq = '  two leading blanks') and
    (W.Getr = '"quoted"')));
  Saved := FileBytes(Ini);
  W.Free;
  Writeln('  saved again byte for byte: ', Ok(SameBytes(FileBytes(Ini), Saved)));
  RemoveFile(Ini);
end.
