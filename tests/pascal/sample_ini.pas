{ The help text's sample as the generator writes it (unit Sample): TOption
  with a string, an integer and a boolean field, the INI-persisting TIniter,
  and TParam, which declares xxx once more.

  Prints the values after each step. "TOption" is TOption's own copy of the
  three fields (the GetSelf accessors, reached through a cast), "TParam xxx"
  is TParam's copy. The INI file is the one the generated code picks: beside
  this program, named after it, section "sample_ini". }
program sample_ini;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  testutil,
  Sample;

var
  Ini: string;
  P: TParam;

procedure ShowOption(const Title: string; O: TOption);
begin
  Writeln(Title);
  Writeln('  TOption: ', Q(O.GetSelfxxx), ' ', O.GetSelfyyy, ' ', B(O.GetSelfzzz));
  Writeln('  dispatched: ', Q(O.Getxxx), ' ', O.Getyyy, ' ', B(O.Getzzz));
end;

procedure Show(const Title: string);
begin
  ShowOption(Title, P);
  Writeln('  TParam xxx: ', Q(P.GetSelfxxx));
end;

procedure ShowIni(const Path: string);
begin
  Writeln('  INI file ', ExtractFileName(Path), ':');
  ShowFile(Path);
end;

procedure Defaults;
var
  O: TOption;
begin
  O := TOption.Create;
  ShowOption('new TOption', O);
  O.Free;
  Writeln('  a TOption reads and writes no INI file: ', Ok(not FileExists(Ini)));

  RemoveFile(Ini);
  P := TParam.Create;
  Show('new TParam, no INI file');
  Writeln('  file name and section: ',
    Ok((P.GetFileName = Ini) and (P.GetSection = 'sample_ini')));
  Writeln('  the constructor creates no INI file: ', Ok(not FileExists(Ini)));

  TOption(P).SetAllSelf('abc', -7, False);
  Show('TOption.SetAllSelf(abc, -7, False)');
  P.SetAllSelf('p');
  Show('TParam.SetAllSelf(p)');
  TIniter(P).SetAllSelf('other.ini', 'Other');
  Writeln('TIniter.SetAllSelf(other.ini, Other): ', Q(P.GetFileName), ' ', Q(P.GetSection));

  P.Initial;
  Show('Initial');
  Writeln('  file name and section computed again: ',
    Ok((P.GetFileName = Ini) and (P.GetSection = 'sample_ini')));

  P.Setyyy(99);
  P.Setzzz(False);
  P.Setxxx('q');
  Show('dispatched Setxxx(q), Setyyy(99), Setzzz(False)');
  P.Free;
  RemoveFile(Ini);
end;

procedure RoundTrip;
var
  Before: RawByteString;
begin
  RemoveFile(Ini);
  P := TParam.Create;
  TOption(P).SetAllSelf('round trip', High(Integer), False);
  P.iniWrite;
  Writeln('TOption.SetAllSelf(round trip, High(Integer), False), iniWrite');
  ShowIni(Ini);
  TOption(P).InitialSelf;
  Show('TOption.InitialSelf');
  P.iniRead;
  Show('iniRead');

  TOption(P).SetAllSelf('', Low(Integer), True);
  P.iniWrite;
  P.Initial;
  P.iniRead;
  Show('TOption.SetAllSelf(empty, Low(Integer), True), iniWrite, Initial, iniRead');
  ShowIni(Ini);

  { Same values in a form that a rewrite would change: a second iniWrite
    must leave every byte as it is. }
  Before := '[sample_ini]'#13#10'xxx =  '#13#10'yyy= -2147483648'#13#10'zzz=1';
  PutFile(Ini, Before);
  P.iniWrite;
  Writeln('iniWrite with nothing changed leaves the file byte for byte: ',
    Ok(SameBytes(FileBytes(Ini), Before)));

  TOption(P).SetSelfyyy(0);
  P.iniWrite;
  Writeln('TOption.SetSelfyyy(0), iniWrite');
  ShowIni(Ini);

  Before := '[SAMPLE_INI]'#13#10'XXX=Upper'#13#10'YYY=12'#13#10'ZZZ=0'#13#10;
  PutFile(Ini, Before);
  P.iniRead;
  Show('iniRead of keys written in capitals');
  P.iniWrite;
  Writeln('  and iniWrite leaves the file byte for byte: ', Ok(SameBytes(FileBytes(Ini), Before)));

  PutFile(Ini, '[sample_ini]'#13#10'yyy=abc'#13#10'zzz=2'#13#10);
  P.iniRead;
  Show('iniRead of yyy=abc (no number) and zzz=2, xxx missing');
  PutFile(Ini, '[sample_ini]'#13#10'zzz=no'#13#10);
  TOption(P).SetSelfzzz(False);
  P.iniRead;
  Show('iniRead of zzz=no (no number)');

  P.Free;
  Writeln('destroying the object writes TOption''s copies');
  ShowIni(Ini);
  P := TParam.Create;
  Show('a new TParam reads them back');
  P.Free;
  RemoveFile(Ini);
end;

procedure Overloads;
var
  Other, Dir: string;
  Raised: Boolean;
begin
  Other := ExtractFilePath(Ini) + 'second.ini';
  RemoveFile(Ini);
  RemoveFile(Other);
  P := TParam.Create;

  TOption(P).SetAllSelf('first', 1, True);
  P.iniWrite;
  TOption(P).SetAllSelf('second', 2, False);
  P.iniWrite('Second');
  Writeln('iniWrite, then iniWrite(Second) with other values; section now ', Q(P.GetSection));
  ShowIni(Ini);
  P.iniRead('sample_ini');
  Show('iniRead(sample_ini)');
  P.iniRead('Second');
  Show('iniRead(Second)');

  TOption(P).SetAllSelf('third', 3, True);
  P.iniWrite('Third', Other);
  Writeln('iniWrite(Third, second.ini): file ', Q(ExtractFileName(P.GetFileName)),
    ', section ', Q(P.GetSection));
  ShowIni(Other);
  TOption(P).InitialSelf;
  P.iniRead('Second', Ini);
  Show('iniRead(Second, sample_ini.ini)');
  P.iniRead('Third', Other);
  Show('iniRead(Third, second.ini)');

  Dir := ExtractFilePath(Ini) + 'a_directory.ini';
  ForceDirectories(Dir);
  Raised := False;
  try
    P.iniWrite('Fails', Dir);
  except
    on E: Exception do
      Raised := True;
  end;
  Writeln('iniWrite to a path that is a directory raises an error: ', Ok(Raised));
  Show('  and the values stay');

  P.Initial;
  P.Free;
  RemoveFile(Ini);
  RemoveFile(Other);
end;

begin
  Ini := ExpandFileName(ChangeFileExt(ParamStr(0), '.ini'));
  Defaults;
  RoundTrip;
  Overloads;
end.
