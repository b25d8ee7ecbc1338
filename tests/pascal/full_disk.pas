{ A save on a disk that is full (a small file system of its own, folder
  named by the first argument; see full_disk.sh): it raises EInOutError
  naming the file, the old file of another program's 1,200 keys stays whole
  and no temporary file is left; with room again the same save goes
  through. }
program full_disk;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  Classes,
  testutil,
  Morvane_common;

var
  Dir, Path: string;
  Old, Block: RawByteString;
  I: Integer;
  F: TIniFileMine;
  Handle: THandle;
  Raised, Temporary: Boolean;
  Found: TSearchRec;

begin
  Dir := IncludeTrailingPathDelimiter(ParamStr(1));
  Path := Dir + 'App.ini';
  Old := '; another program''s settings'#13#10'[Other]'#13#10;
  for I := 1 to 1200 do
    Old := Old + 'Key' + IntToStr(I) + '=value ' + IntToStr(I) + #13#10;
  PutFile(Path, Old);

  { Every byte left is taken. }
  Block := StringOfChar('x', 4096);
  Handle := FileCreate(Dir + 'filler');
  while FileWrite(Handle, Block[1], Length(Block)) = Length(Block) do
    ;
  while FileWrite(Handle, Block[1], 1) = 1 do
    ;
  FileClose(Handle);

  Raised := False;
  F := TIniFileMine.Create(Path);
  F.CheckWriteString('Mine', 'Big', 'x');
  try
    F.Free;
  except
    on E: EInOutError do
      Raised := Pos(Path, E.Message) > 0;
  end;
  Writeln('a save on a full disk raises EInOutError naming the file: ', Ok(Raised));
  Writeln('  the old file is whole: ', Ok(SameBytes(FileBytes(Path), Old)));
  Temporary := FindFirst(Dir + '.*', faAnyFile, Found) = 0;
  while Temporary and ((Found.Name = '.') or (Found.Name = '..')) do
    Temporary := FindNext(Found) = 0;
  FindClose(Found);
  Writeln('  no temporary file is left: ', Ok(not Temporary));

  RemoveFile(Dir + 'filler');
  F := TIniFileMine.Create(Path);
  F.CheckWriteString('Mine', 'Big', 'x');
  F.Free;
  Writeln('with room again the save goes through: ',
    Ok(SameBytes(FileBytes(Path), Old + '[Mine]'#13#10'Big=x'#13#10)));
end.
