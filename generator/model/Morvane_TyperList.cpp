#include "Morvane_TyperList.h"

#include <algorithm>

#include "Morvane_GeneratedNames.h"
#include "Morvane_TyperIni.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

void TTyperList::AddClass(std::string_view className, std::string_view parentName,
                          std::optional<std::string_view> firstFieldName, size_t line,
                          std::string_view header) {
  FClassSites.push_back({header, line,
                         static_cast<uint32_t>(FFields.size()),
                         className == cTIniter || firstFieldName.has_value(),
                         className == cTIniter});
  if (className == cTIniter) {
    FIniClassSeen = true;
    auto* ini = FArena.New<TTyperIni>(className, parentName, FFields);
    FClasses.push_back(ini);
    FCurrent = ini;
    AddField(cFileName, "string", "");
    AddField(cSection, "string", "");
  } else if (!firstFieldName) {
    FClasses.push_back(FArena.New<TTyper>(className, parentName));
    FCurrent = nullptr;
  } else {
    auto* fielded = FArena.New<TFielderList>(className, parentName, FFields);
    FClasses.push_back(fielded);
    FCurrent = fielded;
  }
}

void TTyperList::AddField(std::string_view name, std::string_view typeName,
                          std::string_view initialText, size_t line, bool hasSemicolon) {
  // No field from the INI-persisting class on is persisted.  Whether it is
  // redeclared is told when the file is read (MarkRedeclared).
  const bool automatic = line == 0;
  FCurrent->AddField(TFielder(name, typeName, initialText, automatic || FIniClassSeen, line));
  FFieldSites.push_back({automatic ? FClassSites.back().FLine : line, TNameIndex::ItemHash(name),
                         hasSemicolon, automatic});
}

void TTyperList::MarkRedeclared(size_t firstField) {
  // A field line's field is redeclared when an earlier field (of an earlier
  // class, or of this one) has its name; an automatic field never is.  The
  // index of names outgrows the cache on a large file: the slots of the
  // names ahead are asked for before their turn.
  for (size_t f = firstField; f < FFields.size(); ++f) {
    if (f + kPrefetchAhead < FFields.size())
      FFieldNames.Prefetch(FFieldSites[f + kPrefetchAhead].FItemHash);
    const TNameIndex::TSeen seen = FFieldNames.Insert(FFields[f].Name(), FFieldSites[f].FItemHash);
    if (seen.FSame && !FFieldSites[f].FAutomatic) FFields[f].MarkRedeclared();
  }
}

void TTyperList::Reserve(size_t fields, size_t classes) {
  FFields.reserve(FFields.size() + fields);
  FFieldNames.Reserve(FFieldNames.Size() + fields);
  FFieldSites.reserve(FFieldSites.size() + fields);
  FClasses.reserve(FClasses.size() + classes);
  FClassSites.reserve(FClassSites.size() + classes);
}

void TTyperList::WriteTypeSection() const {
  // Each class's text comes from its header line (for --verify's map).
  const bool mapped = WritePas->Mapping();
  for (size_t i = 0; i < FClasses.size(); ++i) {
    const TTyper* c = FClasses[i];
    if (mapped) WritePas->ClassSource(FClassSites[i].FLine);
    c->WriteClassHeader();
    WritePas->WriteLineAt(2, "private");
    c->WriteFieldDeclarations();
    WritePas->WriteLineAt(2, "protected");
    WritePas->WriteLineAt(2, "published");
    WritePas->WriteLineAt(2, "public");
    c->WriteMethodDeclarations();
    c->WriteExtraDeclarations();
    if (mapped) WritePas->BackToClass();
    WritePas->WriteLineAt(1, "end;");
  }
  if (mapped) WritePas->Source(0);
  WritePas->WriteLine("var");
  for (size_t i = 0; i < FClasses.size(); ++i) {
    if (mapped) WritePas->Source(FClassSites[i].FLine);
    FClasses[i]->WriteVarDeclaration();
  }
  if (mapped) WritePas->Source(0);
}

void TTyperList::WriteImplementations() const {
  const bool mapped = WritePas->Mapping();
  for (size_t i = 0; i < FClasses.size(); ++i) {
    if (mapped) WritePas->ClassSource(FClassSites[i].FLine);
    FClasses[i]->WriteMethodBodies();
    if (mapped) WritePas->BackToClass();
    FClasses[i]->WriteExtraBodies();
  }
  if (mapped) WritePas->Source(0);
}

namespace {

// The shared frame of the INI read and write methods: head lines of every
// INI-persisting class, then one body that opens the file and handles each
// persisted field.
template <typename Head, typename Items>
void WriteIniMethod(std::span<TTyper* const> classes, std::span<const TClassSite> sites, Head head,
                    Items items) {
  const bool mapped = WritePas->Mapping();
  for (size_t i = 0; i < classes.size(); ++i) {
    if (mapped) WritePas->ClassSource(sites[i].FLine);
    ((*classes[i]).*head)();
  }
  WritePas->WriteLine("var");
  WritePas->WriteLineAt(1, kIniFileVariable, ":", cTIniFileMine, ";");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, kIniFileVariable, " := ", cTIniFileMine, ".", kConstructor, "(", cFileName,
                        ");");
  WritePas->WriteLine();
  for (size_t i = 0; i < classes.size(); ++i) {
    if (mapped) WritePas->ClassSource(sites[i].FLine);
    ((*classes[i]).*items)();
  }
  if (mapped) WritePas->Source(0);
  WritePas->WriteLine();
  WritePas->WriteLineAt(1, kIniFileVariable, ".Free;");
  WritePas->WriteLine("end;");
}

}  // namespace

void TTyperList::WriteIniRead() const {
  if (FIniClassSeen) WriteIniMethod(FClasses, FClassSites, &TTyper::WriteIniReadHead, &TTyper::WriteIniReadItems);
}

void TTyperList::WriteIniWrite() const {
  if (FIniClassSeen) WriteIniMethod(FClasses, FClassSites, &TTyper::WriteIniWriteHead, &TTyper::WriteIniWriteItems);
}

}  // namespace morvane
