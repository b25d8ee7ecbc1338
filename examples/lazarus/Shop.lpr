program Shop;

{$mode objfpc}{$H+}

uses
  Defs;

var
  Branch: TIniter;
begin
  // Reads Shop.ini beside the program (the defaults when there is none)...
  Branch := TIniter.Create;
  Writeln(Branch.GetName, ': the shop opens at ', TShop(Branch).GetSelfOpens,
    ', the branch at ', Branch.GetOpens, ', delivers: ', Branch.GetDelivers);
  // ...and saves the changed value there when freed.
  Branch.SetOpens(Branch.GetOpens + 1);
  Branch.Free;
end.
