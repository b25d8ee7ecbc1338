{ The table of INI cases that the C++ class runs too (tests/ini/cases.txt,
  named by the first argument): TIniFileMine must print exactly what
  cases.expected holds, as the C++ class must. See the table's head for
  its lines. }
program ini_agreement;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  Classes,
  testutil,
  Morvane_common;

var
  Path: string;
  Ini: TIniFileMine;
  Before: RawByteString;
  HasBefore: Boolean;

function HexDigit(C: Char): Integer;
begin
  case C of
    '0'..'9': Result := Ord(C) - Ord('0');
    'a'..'f': Result := Ord(C) - Ord('a') + 10;
    'A'..'F': Result := Ord(C) - Ord('A') + 10;
  else
    raise Exception.Create('bad hex digit ' + C);
  end;
end;

{ The fields of Text split at each "|" that no backslash escapes, each with
  its escapes undone. }
function Fields(const Text: string): TStringList;
var
  I: Integer;
  Field: string;
begin
  Result := TStringList.Create;
  Field := '';
  I := 1;
  while I <= Length(Text) do
  begin
    if Text[I] = '|' then
    begin
      Result.Add(Field);
      Field := '';
    end
    else if (Text[I] = '\') and (I < Length(Text)) then
    begin
      Inc(I);
      case Text[I] of
        'r': Field := Field + #13;
        'n': Field := Field + #10;
        't': Field := Field + #9;
        'x':
          begin
            Field := Field + Chr(HexDigit(Text[I + 1]) * 16 + HexDigit(Text[I + 2]));
            Inc(I, 2);
          end;
      else
        Field := Field + Text[I];
      end;
    end
    else
      Field := Field + Text[I];
    Inc(I);
  end;
  Result.Add(Field);
end;

function Escaped(const Bytes: RawByteString): string;
const
  Hex = '0123456789abcdef';
var
  I: Integer;
  C: AnsiChar;
begin
  Result := '"';
  for I := 1 to Length(Bytes) do
  begin
    C := Bytes[I];
    if (C = '\') or (C = '"') then
      Result := Result + '\' + C
    else if C = #13 then
      Result := Result + '\r'
    else if C = #10 then
      Result := Result + '\n'
    else if C = #9 then
      Result := Result + '\t'
    else if (C >= ' ') and (C < #127) then
      Result := Result + C
    else
      Result := Result + '\x' + Hex[Ord(C) shr 4 + 1] + Hex[Ord(C) and 15 + 1];
  end;
  Result := Result + '"';
end;

{ Releases the object, which saves; the refused writes it raises are
  printed one line each. }
procedure Release;
var
  Messages: TStringList;
  I: Integer;
begin
  try
    FreeAndNil(Ini);
  except
    on E: EIniLineBreak do
    begin
      Messages := TStringList.Create;
      try
        Messages.Text := E.Message;
        for I := 0 to Messages.Count - 1 do
          Writeln('refused: ', Messages[I]);
      finally
        Messages.Free;
      end;
    end;
  end;
end;

procedure Finish;
begin
  if Ini = nil then
    Exit;
  Release;
  if not FileExists(Path) then
    Writeln('file none')
  else if HasBefore and SameBytes(FileBytes(Path), Before) then
    Writeln('file unchanged')
  else
    Writeln('file ', Escaped(FileBytes(Path)));
end;

procedure Run(const TableName: string);
var
  Table, F: TStringList;
  I, Space: Integer;
  Line, Op: string;
begin
  Table := TStringList.Create;
  try
    Table.LoadFromFile(TableName);
    for I := 0 to Table.Count - 1 do
    begin
      Line := Table[I];
      if (Line = '') or (Line[1] = '#') then
        Continue;
      if Line[1] = '[' then
      begin
        Finish;
        Writeln(Line);
        RemoveFile(Path);
        HasBefore := False;
        Ini := TIniFileMine.Create(Path);
        Continue;
      end;
      Space := Pos(' ', Line);
      if Space = 0 then
      begin
        Op := Line;
        F := Fields('');
      end
      else
      begin
        Op := Copy(Line, 1, Space - 1);
        F := Fields(Copy(Line, Space + 1, MaxInt));
      end;
      try
        if Op = 'file' then
        begin
          FreeAndNil(Ini);
          Before := F[0];
          HasBefore := True;
          PutFile(Path, Before);
          Ini := TIniFileMine.Create(Path);
        end
        else if Op = 'read' then
          Writeln('read ', F[1], ' = ', Escaped(Ini.ReadString(F[0], F[1], F[2])))
        else if Op = 'check' then
          Ini.CheckWriteString(F[0], F[1], F[2])
        else if Op = 'checkint' then
          Ini.CheckWriteInteger(F[0], F[1], StrToInt(F[2]))
        else if Op = 'write' then
        begin
          try
            Ini.WriteString(F[0], F[1], F[2]);
          except
            on E: EIniLineBreak do
              Writeln('refused: ', E.Message);
          end;
        end
        else if Op = 'reopen' then
        begin
          Release;
          Ini := TIniFileMine.Create(Path);
        end
        else
          raise Exception.Create('unknown operation: ' + Line);
      finally
        F.Free;
      end;
    end;
    Finish;
  finally
    Table.Free;
  end;
end;

begin
  Path := ExpandFileName(ChangeFileExt(ParamStr(0), '.ini'));
  Run(ParamStr(1));
  RemoveFile(Path);
end.
