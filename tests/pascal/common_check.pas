{ TIniFileMine on its own: the write-only-if-changed operations, the
  boolean read and write, letter case of names, when the file is written,
  and what a failed save or a refused text leaves.

  Every case starts from the file named in its row. BASE is written in a
  form that a rewrite of the whole file would change (CR LF line ends,
  blanks around "=", a comment, repeated empty lines, no line end at the
  end), so "unchanged" means that the file was not written at all, and a
  file listed whole shows that a write changes only its own line. }
program common_check;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
{$IFDEF UNIX}
  BaseUnix,
{$ENDIF}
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

procedure CheckSavedAtOnce;
var
  F: TIniFileMine;
begin
  RemoveFile(Path);
  F := TIniFileMine.Create(Path);
  try
    Writeln('creating the object creates no file: ', Ok(not FileExists(Path)));
    F.CheckWriteString('Sec', 'Str', 'abc');
    Writeln('a write stays in memory until the save: ', Ok(not FileExists(Path)));
    F.UpdateFile;
    Writeln('UpdateFile saves: ', Ok(Pos('Str=abc', FileBytes(Path)) > 0));
    F.CheckWriteString('Sec', 'Str', 'def');
  finally
    F.Free;
  end;
  Writeln('Free saves: ', Ok(Pos('Str=def', FileBytes(Path)) > 0));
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
  F.CheckWriteString('Sec', 'Str', 'abc');
  try
    F.Free;
  except
    on E: EInOutError do
      Raised := Pos(Dir, E.Message) > 0;
  end;
  Writeln('a save that fails raises EInOutError naming the file: ', Ok(Raised));
end;

{ A text with a line break among other fields, as a generated iniWrite
  writes them (no try, Free at the end): the fields after it are saved,
  Free raises EIniLineBreak naming the key, once, and nothing leaks. }
procedure CheckLineBreakAmongFields;
var
  F: TIniFileMine;
  Used: PtrUInt;
  Freed: Boolean;
begin
  PutFile(Path, '[S]'#13#10'a=old'#13#10'b=old'#13#10'c=old'#13#10);
  Used := GetHeapStatus.TotalAllocated;
  try
    F := TIniFileMine.Create(Path);
    F.CheckWriteString('S', 'a', 'new a');
    F.CheckWriteString('S', 'b', 'two'#13#10'lines');
    F.CheckWriteString('S', 'c', 'new c');
    F.CheckWriteInteger('S', 'd', 4);
    F.Free;
    Writeln('a line break: Free raises nothing (FAILED)');
  except
    on E: EIniLineBreak do
      Writeln('a line break: Free raises "', E.Message, '"');
  end;
  Freed := GetHeapStatus.TotalAllocated = Used;
  Writeln('  the object is freed all the same: ', Ok(Freed));
  Writeln('  the fields after it are saved: ',
    Ok(SameBytes(FileBytes(Path), '[S]'#13#10'a=new a'#13#10'b=old'#13#10'c=new c'#13#10'd=4'#13#10)));
end;

{$IFDEF UNIX}
{ The disk fills up during a save (a file size limit stands in for it): the
  save raises EInOutError, the old file is whole and no temporary file is
  left. Another program's section of 1,200 keys must survive. }
procedure CheckFullDisk;
var
  Old: RawByteString;
  I: Integer;
  F: TIniFileMine;
  Saved, Limit: TRLimit;
  Raised: Boolean;
  Found: TSearchRec;
  Temporary: Boolean;
begin
  Old := '; another program''s settings'#13#10'[Other]'#13#10;
  for I := 1 to 1200 do
    Old := Old + 'Key' + IntToStr(I) + '=value ' + IntToStr(I) + #13#10;
  PutFile(Path, Old);
  F := TIniFileMine.Create(Path);
  F.CheckWriteString('Mine', 'Big', StringOfChar('x', 4096));
  FpGetRLimit(RLIMIT_FSIZE, @Saved);
  Limit := Saved;
  Limit.rlim_cur := Length(Old);
  FpSignal(SIGXFSZ, SignalHandler(SIG_IGN));
  FpSetRLimit(RLIMIT_FSIZE, @Limit);
  Raised := False;
  try
    try
      F.Free;
    except
      on E: EInOutError do
        Raised := Pos(Path, E.Message) > 0;
    end;
  finally
    FpSetRLimit(RLIMIT_FSIZE, @Saved);
  end;
  Writeln('a save that finds the disk full raises EInOutError naming the file: ', Ok(Raised));
  Writeln('  the old file is whole: ', Ok(SameBytes(FileBytes(Path), Old)));
  Temporary := FindFirst(ExtractFilePath(Path) + '.*.tmp', faAnyFile, Found) = 0;
  FindClose(Found);
  Writeln('  no temporary file is left: ', Ok(not Temporary));
end;

{ A save keeps the file's permissions. }
procedure CheckModeKept;
var
  F: TIniFileMine;
  Info: Stat;
begin
  PutFile(Path, '[S]'#10'k=1'#10);
  FpChmod(Path, &600);
  F := TIniFileMine.Create(Path);
  F.CheckWriteInteger('S', 'k', 2);
  F.Free;
  FpStat(Path, Info);
  Writeln('a save keeps the file''s permissions: ', Ok(Info.st_mode and &777 = &600));
end;

{ A file reached through a symbolic link is replaced where it is; the link
  stays a link. }
procedure CheckLinkKept;
var
  F: TIniFileMine;
  Real, Link: string;
  Info: Stat;
begin
  Real := ExtractFilePath(Path) + 'real.ini';
  Link := ExtractFilePath(Path) + 'link.ini';
  PutFile(Real, '[S]'#10'k=1'#10);
  DeleteFile(Link);
  FpSymlink('real.ini', PChar(Link));
  F := TIniFileMine.Create(Link);
  F.CheckWriteInteger('S', 'k', 2);
  F.Free;
  Writeln('a save through a symbolic link writes the file it names: ',
    Ok(SameBytes(FileBytes(Real), '[S]'#10'k=2'#10)));
  Writeln('  and the link stays: ', Ok((FpLStat(Link, Info) = 0) and fpS_ISLNK(Info.st_mode)));
  DeleteFile(Link);
  DeleteFile(Real);
end;
{$ENDIF}

{ The rest of TCustomIniFile, which TIniFileMine now answers itself. }
procedure CheckSectionsAndKeys;
var
  F: TIniFileMine;
  L: TStringList;
begin
  PutFile(Path, 'top=1'#13#10'[A] ; note'#13#10'x=1'#13#10'X=dup'#13#10'; c=3'#13#10'y = "2"'#13#10 +
    '[B]'#13#10'z=3'#13#10'[a]'#13#10'w=4'#13#10'[Empty]'#13#10);
  F := TIniFileMine.Create(Path);
  L := TStringList.Create;
  try
    F.ReadSections(L);
    Writeln('ReadSections: ', L.CommaText);
    F.ReadSection('a', L);
    Writeln('ReadSection(a): ', L.CommaText);
    F.ReadSectionValues('A', L);
    Writeln('ReadSectionValues(A): ', L.CommaText);
    Writeln('SectionExists A, Empty, None: ', B(F.SectionExists('A')), ' ', B(F.SectionExists('Empty')),
      ' ', B(F.SectionExists('None')));
    Writeln('ValueExists A.w, A.c, B.x: ', B(F.ValueExists('A', 'w')), ' ', B(F.ValueExists('A', 'c')),
      ' ', B(F.ValueExists('B', 'x')));
    F.DeleteKey('A', 'x');
    F.EraseSection('B');
    F.WriteString('A', 'v', '5');
  finally
    L.Free;
    F.Free;
  end;
  Writeln('DeleteKey(A, x), EraseSection(B), then a new key in A:');
  ShowFile(Path);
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

  Writeln('-- the file');
  CheckSavedAtOnce;
  CheckBytes;
  CheckWriteError;
  CheckLineBreakAmongFields;
{$IFDEF UNIX}
  CheckFullDisk;
  CheckModeKept;
  CheckLinkKept;
{$ENDIF}
  CheckSectionsAndKeys;
  CheckSameClass;
  RemoveFile(Path);
end.
