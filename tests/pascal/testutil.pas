{ Helpers shared by the Pascal test programs: quoting values for the
  printout, and reading, writing and listing files byte for byte. }
unit testutil;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

interface

uses
  SysUtils,
  Classes;

{ The text between double quotes, so that an empty value stays visible. }
function Q(const S: string): string;
function B(Value: Boolean): string;
{ The whole file as bytes; empty when the file does not exist. }
function FileBytes(const Path: string): RawByteString;
function SameBytes(const A, B: RawByteString): Boolean;
{ Creates or replaces the file with exactly these bytes. }
procedure PutFile(const Path: string; const Bytes: RawByteString);
{ Prints the file's lines (whatever their line ends), each after "  | ",
  or "  (no file)". }
procedure ShowFile(const Path: string);
procedure RemoveFile(const Path: string);
{ Text of the printout for a check: "ok" or "FAILED". }
function Ok(Condition: Boolean): string;

implementation

function Q(const S: string): string;
begin
  Result := '"' + S + '"';
end;

function B(Value: Boolean): string;
begin
  if Value then
    Result := 'True'
  else
    Result := 'False';
end;

function FileBytes(const Path: string): RawByteString;
var
  Stream: TFileStream;
begin
  Result := '';
  if not FileExists(Path) then
    Exit;
  Stream := TFileStream.Create(Path, fmOpenRead or fmShareDenyNone);
  try
    SetLength(Result, Stream.Size);
    if Stream.Size > 0 then
      Stream.ReadBuffer(Result[1], Stream.Size);
  finally
    Stream.Free;
  end;
end;

function SameBytes(const A, B: RawByteString): Boolean;
begin
  Result := (Length(A) = Length(B)) and
    ((Length(A) = 0) or CompareMem(@A[1], @B[1], Length(A)));
end;

procedure PutFile(const Path: string; const Bytes: RawByteString);
var
  Stream: TFileStream;
begin
  Stream := TFileStream.Create(Path, fmCreate);
  try
    if Length(Bytes) > 0 then
      Stream.WriteBuffer(Bytes[1], Length(Bytes));
  finally
    Stream.Free;
  end;
end;

procedure ShowFile(const Path: string);
var
  Lines: TStringList;
  I: Integer;
begin
  if not FileExists(Path) then
  begin
    Writeln('  (no file)');
    Exit;
  end;
  Lines := TStringList.Create;
  try
    Lines.Text := FileBytes(Path);
    for I := 0 to Lines.Count - 1 do
      Writeln('  | ', Lines[I]);
  finally
    Lines.Free;
  end;
end;

procedure RemoveFile(const Path: string);
begin
  if FileExists(Path) then
    if not DeleteFile(Path) then
      raise Exception.CreateFmt('cannot delete %s', [Path]);
end;

function Ok(Condition: Boolean): string;
begin
  if Condition then
    Result := 'ok'
  else
    Result := 'FAILED';
end;

end.
