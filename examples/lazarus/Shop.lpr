program Shop;

{$mode objfpc}{$H+}

uses
  SysUtils, Defs;

var
  Branch: TIniter;
begin
  // Reads Shop.ini beside the program (the defaults when there is none)...
  Branch := TIniter.Create;
  Writeln(Branch.GetName, ': the shop opens at ', TShop(Branch).GetSelfOpens,
    ', the branch at ', Branch.GetOpens, ', delivers: ', Branch.GetDelivers);
  Writeln('stocked ', FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', Branch.GetStocked));
  // ...and saves the changed values there when freed.
  Branch.SetOpens(Branch.GetOpens + 1);
  Branch.SetStocked(Branch.GetStocked + 1 / MSecsPerDay);
  Branch.Free;
end.
