#include "Morvane_GeneratedNames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Morvane_Pascal.h"

namespace morvane {
namespace {

// What the set should say of `name`: the lists and predicates it stands
// for, asked one by one.
const TMethodName* FirstNamed(const std::vector<TMethodName>& methods, std::string_view name) {
  for (const TMethodName& method : methods)
    if (SameName(method.FName, name)) return &method;
  return nullptr;
}

void ExpectAnswersAsTheLists(const TNameParts& parts, const std::vector<std::string>& names) {
  const TKnownNames set(parts);
  const std::vector<TMethodName> classMethods = ClassMethodNames(parts);
  const std::vector<TMethodName> iniMethods = IniMethodNames(parts);
  for (const std::string& name : names) {
    const TKnownNames::TFound& found = set.Find(name);
    const TMethodName* classMethod = FirstNamed(classMethods, name);
    const TMethodName* iniMethod = FirstNamed(iniMethods, name);
    bool iniCode = false;
    for (std::string_view used : IniCodeNames(parts.FIniFileClass))
      iniCode = iniCode || SameName(used, name);
    ASSERT_EQ(found.FClassMethod != nullptr, classMethod != nullptr) << name;
    if (classMethod) {
      EXPECT_EQ(found.FClassMethod->FName, classMethod->FName) << name;
    }
    ASSERT_EQ(found.FIniMethod != nullptr, iniMethod != nullptr) << name;
    if (iniMethod) {
      EXPECT_EQ(found.FIniMethod->FName, iniMethod->FName) << name;
    }
    EXPECT_EQ(found.FReservedInClass, IsReservedInClass(name)) << name;
    EXPECT_EQ(found.FReservedAsParameter, IsReservedAsParameter(name)) << name;
    EXPECT_EQ(found.FTruth, IsTruthName(name)) << name;
    EXPECT_EQ(found.FIniCode, iniCode) << name;
  }
}

// Every generated name and every reserved word (and word reserved only
// for parameters) in three letter cases, names next to them, and the empty
// name, with the settings' names as shipped and with settings that
// make names meet: an empty part (Initial + "" is Initial), two parts of
// one spelling in other letter cases, an INI method named like a method of
// every class, the INI file class named True.
TEST(GeneratedNames, OneLookUpAnswersAsTheListsDo) {
  const TNameParts shipped = NamePartsInForce();
  const TNameParts odd[] = {
      shipped,
      {"All", "Self", "Initial", "", "iniRead", "iniWrite", "TIniFileMine"},
      {"All", "Self", "Initial", "SELF", "Create", "", "True"},
      {"", "", "X", "Y", "IniFile", "x", "paramstr"},
  };
  for (const TNameParts& parts : odd) {
    std::vector<std::string> names = {"",      "True", "FALSE",  "false ",   "Tru",
                                      "Truee", "F",    "X",      "Begin",    "self",
                                      "out",   "OUT",  "Strict", "constref", "Privates"};
    auto withCases = [&](std::string_view name) {
      std::string lower(name), upper(name);
      for (char& c : lower) c = Lower(c);
      for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      names.insert(names.end(), {std::string(name), lower, upper, std::string(name) + "s",
                                 "_" + std::string(name)});
      if (!name.empty()) names.push_back(std::string(name.substr(1)));
    };
    for (const TMethodName& method : ClassMethodNames(parts)) withCases(method.FName);
    for (const TMethodName& method : IniMethodNames(parts)) withCases(method.FName);
    for (std::string_view used : IniCodeNames(parts.FIniFileClass)) withCases(used);
    for (std::string_view word : ReservedWords()) withCases(word);
    ExpectAnswersAsTheLists(parts, names);
  }
}

}  // namespace
}  // namespace morvane
