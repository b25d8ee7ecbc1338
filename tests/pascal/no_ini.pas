{ A unit generated without an INI-persisting class and with an empty
  UseUnit setting (unit Plain). It is compiled without the common module
  on the search path: nothing in it may need TIniFileMine. }
program no_ini;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  testutil,
  Plain;

var
  C: TChild;
  M: TMarker;

procedure Show(const Title: string);
begin
  Writeln(Title);
  Writeln('  TBase: ', TBase(C).GetSelfa, ' ', B(TBase(C).GetSelfb), ' ', Q(TBase(C).GetSelfname),
    '  TChild: ', C.GetSelfa, ' ', Q(C.GetSelfname),
    '  dispatched: ', TBase(C).Geta, ' ', B(TBase(C).Getb), ' ', Q(TBase(C).Getname));
end;

begin
  OBase := TBase.Create;
  Writeln('new TBase: ', OBase.Geta, ' ', B(OBase.Getb), ' ', Q(OBase.Getname));
  OBase.Free;

  C := TChild.Create;
  Show('new TChild (its InitialSuper copies TBase''s values)');
  C.InitialSelf;
  Show('TChild.InitialSelf');
  TBase(C).Seta(5);
  TBase(C).Setb(True);
  Show('dispatched Seta(5), Setb(True)');
  TBase(C).SetAllSelf(1, False, 'one');
  C.SetAllSelf(2, 'two');
  Show('TBase.SetAllSelf(1, False, one), TChild.SetAllSelf(2, two)');
  TBase(C).Initial;
  Show('dispatched Initial');
  C.Free;

  M := TMarker.Create;
  Writeln('classes without fields: ', M.ClassName, ' ', TOrphan.ClassParent.ClassName);
  M.Free;
  Writeln('no INI file written: ', Ok(not FileExists(ChangeFileExt(ParamStr(0), '.ini'))));
end.
