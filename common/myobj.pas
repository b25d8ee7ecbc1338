{ myobj: the demo program's name for the common module. It holds no code of
  its own; TIniFileMine (with every Read and CheckWrite operation) and
  TCaption are the very ones of Morvane_common, so units generated with the
  setting UseUnit=myobj compile against it unchanged. }
unit myobj;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

interface

uses
  Morvane_common;

type
  TIniFileMine = Morvane_common.TIniFileMine;
  TCaption = Morvane_common.TCaption;

implementation

end.
