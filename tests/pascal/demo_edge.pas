{ The demo's data classes as the generator writes them (unit MorvaneTest_Ini,
  four classes that each declare FStringItem). Each sequence starts from a
  new TParam object, mostly without an INI file, and prints afterwards:

    left:  the four copies, read with each class's own GetSelfStringItem
           (TZero / TOption / TIniter / TParam; non-virtual, so the cast
           picks the class whose body runs)
    right: the dispatched GetStringItem, called through each of the four
           class views; all four must reach TParam's copy

  The INI file is the one the generated code picks: beside this program,
  named after it, section "demo_edge". }
program demo_edge;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

uses
  SysUtils,
  testutil,
  MorvaneTest_Ini;

var
  Ini: string;
  P: TParam;

procedure Show(const Title: string);
begin
  Writeln(Title);
  Writeln('  left:  ', Q(TZero(P).GetSelfStringItem), ' / ',
    Q(TOption(P).GetSelfStringItem), ' / ', Q(TIniter(P).GetSelfStringItem),
    ' / ', Q(P.GetSelfStringItem));
  Writeln('  right: ', Q(TZero(P).GetStringItem), ' / ',
    Q(TOption(P).GetStringItem), ' / ', Q(TIniter(P).GetStringItem),
    ' / ', Q(P.GetStringItem));
end;

{ A new object, the INI file holding Content beforehand ('' for none). }
procedure Start(const Content: RawByteString);
begin
  RemoveFile(Ini);
  if Content <> '' then
    PutFile(Ini, Content);
  P := TParam.Create;
end;

{ Destroying the object writes the INI file; that file is discarded. }
procedure Finish;
begin
  P.Free;
  P := nil;
  RemoveFile(Ini);
end;

procedure ShowIni;
begin
  Writeln('  INI file:');
  ShowFile(Ini);
end;

procedure Basics;
begin
  Start('');
  Show('new object, no INI file');
  Writeln('  the constructor creates no INI file: ', Ok(not FileExists(Ini)));
  Writeln('  INI file beside the program: ',
    Ok(P.GetFileName = ExpandFileName(ChangeFileExt(ParamStr(0), '.ini'))));
  Writeln('  section named after the program: ', Ok(P.GetSection = 'demo_edge'));
  Finish;

  Start('[demo_edge]'#13#10'StringItem=A'#13#10);
  Show('new object, the section holds StringItem=A');
  Finish;

  Start('[demo_edge]'#13#10'StringItem='#13#10);
  Show('new object, the section holds StringItem with an empty value');
  Finish;

  Start('[other]'#13#10'StringItem=A'#13#10);
  Show('new object, only another section holds StringItem');
  Finish;
end;

procedure Setters;
const
  Views: array[0..3] of string = ('TZero', 'TOption', 'TIniter', 'TParam');
var
  View: Integer;
begin
  Start('');
  TOption(P).SetSelfStringItem('A');
  Show('TOption.SetSelfStringItem(A)');
  Finish;

  for View := 0 to 3 do
  begin
    Start('');
    case View of
      0: TZero(P).SetStringItem('A');
      1: TOption(P).SetStringItem('A');
      2: TIniter(P).SetStringItem('A');
      3: P.SetStringItem('A');
    end;
    Show('SetStringItem(A) dispatched through the ' + Views[View] + ' view');
    Finish;
  end;

  Start('');
  TZero(P).SetSelfStringItem('');
  TOption(P).SetSelfStringItem('');
  TIniter(P).SetSelfStringItem('');
  P.SetSelfStringItem('');
  Show('each class''s SetSelfStringItem with the empty text');
  Finish;

  Start('');
  TZero(P).SetSelfStringItem('z');
  TOption(P).SetSelfStringItem('o');
  TIniter(P).SetSelfStringItem('i');
  P.SetSelfStringItem('p');
  Show('each class''s SetSelfStringItem with its own text');
  Finish;
end;

procedure Initialising;
begin
  Start('');
  TIniter(P).InitialSelf;
  Show('TIniter.InitialSelf');
  Finish;

  Start('');
  P.InitialSelf;
  Show('TParam.InitialSelf');
  Finish;

  Start('');
  TZero(P).SetSelfStringItem('z');
  TOption(P).SetSelfStringItem('o');
  TIniter(P).SetSelfStringItem('i');
  P.SetSelfStringItem('p');
  P.SetFileName('elsewhere.ini');
  P.SetSection('elsewhere');
  TZero(P).Initial;
  Show('all copies set, then Initial dispatched through the TZero view');
  Writeln('  file name and section computed again: ',
    Ok((P.GetFileName = Ini) and (P.GetSection = 'demo_edge')));
  Writeln('  Initial touches no INI file: ', Ok(not FileExists(Ini)));
  Finish;

  Start('');
  P.InitialSelf;
  P.Initial;
  Show('TParam.InitialSelf, then Initial');
  Finish;

  Start('');
  P.SetFileName('elsewhere.ini');
  TIniter(P).InitialSelf;
  Writeln('TIniter.InitialSelf computes the file name again: ', Ok(P.GetFileName = Ini));
  Finish;
end;

procedure IniFile;
var
  Before: RawByteString;
begin
  Start('');
  TIniter(P).SetSelfStringItem('A');
  P.iniWrite;
  P.iniRead;
  Show('TIniter.SetSelfStringItem(A), iniWrite, iniRead');
  ShowIni;
  Finish;

  Start('');
  TOption(P).SetSelfStringItem('B');
  P.iniWrite;
  Show('TOption.SetSelfStringItem(B), iniWrite');
  ShowIni;
  Finish;

  { The file is first written by iniWrite, then replaced by the same values
    in a form that a rewrite would change; a second iniWrite must leave
    every byte as it is. }
  Start('');
  TIniter(P).SetSelfStringItem('same');
  P.iniWrite;
  Before := '; by hand'#13#10'[other]'#13#10'k = v'#13#10#13#10#13#10 +
    '[demo_edge]'#13#10'StringItem = same ';
  PutFile(Ini, Before);
  P.iniWrite;
  Writeln('iniWrite twice with nothing changed: the second leaves the file byte for byte: ',
    Ok(SameBytes(FileBytes(Ini), Before)));
  P.iniRead;
  Writeln('  and reading it back gives TOption ', Q(TOption(P).GetSelfStringItem));
  P.Free;
  P := nil;
  Writeln('  nor does destroying the object write it: ', Ok(SameBytes(FileBytes(Ini), Before)));
  RemoveFile(Ini);

  Start('[other]'#13#10'k=v'#13#10'[demo_edge]'#13#10'Keep=1'#13#10'StringItem=old'#13#10);
  Show('other keys and sections in the file');
  P.iniWrite;
  Writeln('  after iniWrite, which writes TIniter''s copy:');
  ShowIni;
  Finish;
end;

procedure Lifetime;
begin
  Start('');
  TIniter(P).SetSelfStringItem('ccc');
  P.Free;
  P := nil;
  Writeln('TIniter.SetSelfStringItem(ccc), then destroying the object');
  ShowIni;
  P := TParam.Create;
  Show('a new object reads it back');
  TOption(P).SetSelfStringItem('not saved');
  P.Free;
  P := nil;
  Writeln('destroying that object writes TIniter''s copy, not TOption''s');
  ShowIni;
  RemoveFile(Ini);
end;

begin
  Ini := ExpandFileName(ChangeFileExt(ParamStr(0), '.ini'));
  Basics;
  Setters;
  Initialising;
  IniFile;
  Lifetime;
end.
