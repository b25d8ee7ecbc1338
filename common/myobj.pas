{ myobj: the demo program's name for the common module. It holds no code of
  its own; TIniFileMine is the very class of Morvane_common, so units
  generated with the setting UseUnit=myobj compile against it unchanged. }
unit myobj;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

interface

uses
  Morvane_common;

type
  TIniFileMine = Morvane_common.TIniFileMine;

implementation

end.
