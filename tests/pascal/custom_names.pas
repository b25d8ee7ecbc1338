{ A unit generated with other settings (unit Custom): indent of four,
  cSelf Own, cInitial Init, cSuper Up, cAll Every, cIniRead Load,
  cIniWrite Save, cTIniter TConfig, cFileName FPath, cSection FPart, and
  the companion file Custom.const with a const section. Every identifier
  used below exists only if the generator spelled it from those settings. }
program custom_names;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  testutil,
  Custom;

var
  Ini, Other: string;
  P: TParam;

procedure Show(const Title: string);
begin
  Writeln(Title);
  Writeln('  TOption: ', Q(TOption(P).GetOwnxxx), ' ', TOption(P).GetOwnyyy, ' ',
    B(TOption(P).GetOwnzzz), '  TParam xxx: ', Q(P.GetOwnxxx),
    '  dispatched xxx: ', Q(TOption(P).Getxxx));
end;

begin
  Ini := ExpandFileName(ChangeFileExt(ParamStr(0), '.ini'));
  Other := ExtractFilePath(Ini) + 'other.ini';
  RemoveFile(Ini);
  RemoveFile(Other);

  Writeln('constants from Custom.const: ', cMax, ' ', Q(cGreeting));

  P := TParam.Create;
  Show('new TParam');
  Writeln('  FPath and FPart: ', Ok((P.GetPath = Ini) and (TConfig(P).GetOwnPart = 'custom_names')));

  TOption(P).SetEveryOwn('every', 5, True);
  P.SetEveryOwn('own');
  TConfig(P).SetEveryOwn(Other, 'Elsewhere');
  Show('SetEveryOwn on TOption, TParam and TConfig');
  Writeln('  path and part: ', Q(ExtractFileName(P.GetPath)), ' ', Q(P.GetPart));

  P.Save;
  Writeln('Save');
  ShowFile(Other);

  TOption(P).InitOwn;
  P.InitUp;
  Show('TOption.InitOwn, TParam.InitUp');
  P.Load;
  Show('Load');

  P.Init;
  Show('Init');
  Writeln('  path and part computed again: ', Ok((P.GetPath = Ini) and (P.GetPart = 'custom_names')));

  TOption(P).SetOwnyyy(-3);
  P.Save('Second');
  P.Setxxx('set');
  TOption(P).SetOwnyyy(0);
  P.Load('Second', Ini);
  Show('Save(Second), Load(Second, custom_names.ini)');
  P.Save('Third', Other);
  P.Load('Elsewhere');
  Show('Save(Third, other.ini), Load(Elsewhere)');
  ShowFile(Other);

  P.Init;
  P.Free;
  Writeln('destroying the object saves');
  ShowFile(Ini);
  RemoveFile(Ini);
  RemoveFile(Other);
end.
