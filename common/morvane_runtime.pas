{ This file was automatically created by Lazarus. Do not edit!
  This source is only used to compile and install the package.
 }

unit morvane_runtime;

{$warn 5023 off : no warning about unused units}
interface

uses
  Morvane_common;

implementation

end.
