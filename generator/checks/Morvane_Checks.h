// The checks of a definition file, as passes over the finished model.
//
// Each pass is a function of one concern, in its own file here; it reads the
// model (TDefinitions) and the facts that the passes before it worked out
// (TFacts), and reports through the table of Morvane_Diagnostics.h.  kPasses
// in Morvane_Checks.cpp runs them in a fixed order: the diagnostics of one
// line come out in the order of the passes that reported them.
//
// Writing a pass: a function `void CheckXxx(const TDefinitions&, TFacts&,
// TDiagnostics&)` declared below, its file in generator/checks/CMakeLists.txt, and
// its place in kPasses after every pass whose facts it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <ranges>
#include <span>
#include <string_view>
#include <vector>

#include "Morvane_Companion.h"
#include "Morvane_Diagnostics.h"
#include "Morvane_NameTable.h"
#include "Morvane_Pascal.h"
#include "Morvane_Sites.h"

namespace morvane {

class TCompanionTypes;
class TFielder;
class TOption;
class TTyper;

// The model as the checks see it, read only.
struct TDefinitions {
  std::span<const TFielder> FFields;
  std::span<TTyper* const> FTypers;
  std::span<const TClassSite> FClasses;  // one per class
  std::span<const TFieldSite> FFieldSites;  // one per field
  bool FNoClass;     // the file has nothing but blank and comment lines
  // The extra unit of the uses clause ("" for none): another than the
  // shipped one may declare any name.
  std::string_view FUseUnit;
  // The names the companion file declares; whether it has compiler
  // directives, and whether it includes other files (names unseen).
  const std::deque<TCompanionName>& FCompanion;
  bool FCompanionDirectives = false;
  bool FCompanionIncludes = false;
  // The unit is marked as UTF-8 (its texts are read as such).
  bool FUtf8Source = false;

  // The companion file's declarations with the types of their values,
  // worked out the first time a check asks (the value checks and the
  // companion check), once for all of them.
  const TCompanionTypes& CompanionTypes() const;
  mutable std::shared_ptr<const TCompanionTypes> FCompanionTypes = {};

  // The numbers of the fields of class `c`, in their order.
  auto FieldsOf(size_t c) const {
    const size_t end = c + 1 < FClasses.size() ? FClasses[c + 1].FFirstField : FFields.size();
    return std::views::iota(size_t{FClasses[c].FFirstField}, end);
  }
  // The name of field `f`, trimmed.
  std::string_view NameOf(size_t f) const;
  // The name of class `c` and its parent's, trimmed; and the parent as
  // written between the parentheses.
  std::string_view ClassName(size_t c) const;
  // The parent is the first name between the parentheses (interfaces may
  // follow it after commas), trimmed, and without the name of a used unit
  // before it ("System.TObject" gives TObject).
  std::string_view ParentName(size_t c) const;
  std::string_view WrittenParent(size_t c) const;
};

// The class tree, indexed once (by the facts pass) for every pass that
// walks it: up a chain of parents (FParentIndex of TFacts::TClass), down to
// the children, or along the INI class's line of ancestors.
struct TClassTree {
  // The children of class c, in file order:
  // FChildren[FChildStart[c] .. FChildStart[c + 1]).
  std::vector<uint32_t> FChildStart, FChildren;
  // The root of each class's tree (the class itself when it has no parent).
  std::vector<uint32_t> FRoot;
  // The INI-persisting class and its ancestors, the INI class first (empty
  // without one); each marked in FOnIniChain.
  std::vector<uint32_t> FIniChain;
  std::vector<bool> FOnIniChain;
  // Some class of that chain has a parent that is neither above nor known:
  // what the chain reaches beyond it is unknown.
  bool FIniChainOpen = false;

  std::span<const uint32_t> ChildrenOf(size_t c) const {
    return std::span<const uint32_t>(FChildren).subspan(FChildStart[c],
                                                        FChildStart[c + 1] - FChildStart[c]);
  }
  // Walks the tree of `root` depth first, without recursion (a chain of a
  // million classes is one path): enter(c) on the way down, parents before
  // children and children in file order, leave(c) once all below c are
  // done.
  template <typename TEnter, typename TLeave>
  void Walk(uint32_t root, TEnter&& enter, TLeave&& leave) const {
    struct TFrame {
      uint32_t FClass;
      uint32_t FNextChild;
    };
    std::vector<TFrame> stack;
    enter(root);
    stack.push_back({root, FChildStart[root]});
    while (!stack.empty()) {
      TFrame& frame = stack.back();
      if (frame.FNextChild < FChildStart[frame.FClass + 1]) {
        const uint32_t child = FChildren[frame.FNextChild++];
        enter(child);
        stack.push_back({child, FChildStart[child]});
      } else {
        leave(frame.FClass);
        stack.pop_back();
      }
    }
  }
};

// What the passes work out for those after them.
struct TFacts {
  explicit TFacts(std::pmr::memory_resource* memory) : FMemory(memory), FGlobalNames(memory) {}

  std::pmr::memory_resource* FMemory;  // for the passes' tables (the checks' own memory)
  // Of each class (the facts pass).
  struct TClass {
    int32_t FParentIndex = -1;       // the parent's class, declared above; -1 for none
    // How its name fares among the class names and variables above
    // (Named: registered; else the clash, with the class it clashes with).
    enum class TName : uint8_t { Unchecked, Named, Twice, IsVariable, VariableReserved,
                                 VariableIsClass, VariableTwice } FNameFate = TName::Unchecked;
    bool FFieldedAncestor = false;   // some ancestor has fields (and so Initial)
    bool FUnresolvedParent = false;  // its parent is neither above nor known
    bool FHeaderReported = false;    // its header line has a message of its own
    int32_t FOther = -1;
  };
  std::vector<TClass> FClasses;
  // Class names and class variables: the class of that name and the class
  // whose variable has it (-1 for none).
  struct TGlobalName {
    int32_t FClass = -1;
    int32_t FVar = -1;
  };
  TNameTable<TGlobalName> FGlobalNames;
  int32_t FIniClass = -1;  // the first INI-persisting class
  TClassTree FTree;
  // Of each field: reported as a duplicate in its class (the field-name
  // check).
  std::vector<bool> FDuplicate;
  // The fields that are named like a name the unit's code uses (besides
  // type words), of those not reported as duplicates (the field-name
  // check).
  std::vector<uint32_t> FNamedLikeUsed;

  // The index of the class named `name`, or -1.
  int32_t ClassNamed(std::string_view name) const;
};

using TCheckPass = void (*)(const TDefinitions&, TFacts&, TDiagnostics&);

// A check of one field at a time.  The field checks that follow each other
// in kPasses share one walk over the model: at each class, Class() of each
// in turn; then, field by field, Field() of each in turn, with the field's
// number and its name trimmed.
class TFieldCheck {
 public:
  virtual ~TFieldCheck() = default;
  virtual void Class(size_t /*c*/) {}
  virtual void Field(size_t f, std::string_view name) = 0;
};
using TFieldCheckMaker = std::unique_ptr<TFieldCheck> (*)(const TDefinitions&, TFacts&,
                                                          TDiagnostics&);

// What a header line is by its first characters: a class header, or a line
// meant as something else (each has a message of its own).
enum class THeaderShape : uint8_t { Header, Empty, Tab, FullWidthSpace, Comment };
THeaderShape HeaderShapeOf(std::string_view text);

// The passes, in the order kPasses runs them.
void WorkOutFacts(const TDefinitions& model, TFacts& facts, TDiagnostics& out);
void CheckLineShapes(const TDefinitions& model, TFacts& facts, TDiagnostics& out);
void CheckClasses(const TDefinitions& model, TFacts& facts, TDiagnostics& out);
std::unique_ptr<TFieldCheck> FieldNameCheck(const TDefinitions& model, TFacts& facts,
                                            TDiagnostics& out);
std::unique_ptr<TFieldCheck> TypeAndValueCheck(const TDefinitions& model, TFacts& facts,
                                               TDiagnostics& out);
void CheckParentsBelow(const TDefinitions& model, TFacts& facts, TDiagnostics& out);
void CheckOverrides(const TDefinitions& model, TFacts& facts, TDiagnostics& out);
void CheckIniReach(const TDefinitions& model, TFacts& facts, TDiagnostics& out);
void CheckHiddenNames(const TDefinitions& model, TFacts& facts, TDiagnostics& out);

// The initial values of number fields as the compiler reads them
// (Morvane_CheckNumberValues.cpp); the type-and-value check asks it.
class TNumberValueCheck {
 public:
  TNumberValueCheck(const TDefinitions& model, const TFacts& facts);
  ~TNumberValueCheck();
  // Reports what keeps the unit from taking the value of field `f` of
  // class `c`.
  void Judge(size_t c, size_t f, TDiagnostics& out);

 private:
  struct TState;
  const TDefinitions& FModel;
  const TFacts& FFacts;
  std::unique_ptr<TState> FState;
};

// "Inherited Get<item>" (InitialSuper of a redeclared field), "Inherited
// SetSelf<item>" (the INI read) and the INI write's field names find the
// nearest member of that name above: a field where a method is meant, a
// setter where a value is meant, or a method of another type.
void CheckAccessorReach(const TDefinitions& model, TFacts& facts, TDiagnostics& out);

// The companion file against the unit (reported at the companion file's
// lines): the faults its scan found, its names that clash with the unit's
// classes and variables or hide what the generated code uses.
void CheckCompanion(const TDefinitions& model, std::span<const TCompanionFault> faults,
                    TDiagnostics& out);

// Runs every pass over `model`.  The facts and the passes' tables live in
// memory of their own, given back when the checks end: the diagnostics
// refer only to the model and to what they keep themselves.
void CheckDefinitions(const TDefinitions& model, TDiagnostics& out);

// The longest name the compiler tells apart, and how much of a longer one
// a message shows.
inline constexpr size_t kLongestName = 127;
// A class of a longer name stops Free Pascal 3.2.2 with an internal error
// (whatever the unit's name).
inline constexpr size_t kLongestClassName = 119;
// Free Pascal 3.2.2 never finishes compiling a method of this many
// parameters or more, unless their number is a multiple of 256 (measured
// with integer and string parameters: 255, 257, 300, 400, 510, 511, 513,
// 600, 767, 769 and 1025 hang; 254, 256, 512, 768, 1024, 1280, 1536 and
// 2048 compile in one to four seconds).
inline constexpr size_t kMostParameters = 255;
inline constexpr size_t kShownOfLongName = 32;

// Warnings about settings values that would make invalid identifiers in a
// unit with classes with fields (`withFields`) or an INI-persisting class
// (`withIniClass`): `values` are the settings in force (which outlive `out`),
// `keyLine` tells the line of a key in the settings file (1 when it has
// none).
void CheckSettings(const TOption& values, const std::function<size_t(std::string_view)>& keyLine,
                   bool withFields, bool withIniClass, TDiagnostics& out);

// A warning on line 1 when the unit's name (the file's name without its
// extension) is not a Pascal identifier (or dotted name of such) or is a
// reserved word, or clashes with a unit that it uses (`useUnit`, the
// settings' extra one, among them) or with a name its code uses: a type word
// of `fields`, True or False beside a boolean field, the names of the INI
// code (`withIniClass`).  `unitName` must outlive `out`.
void CheckUnitName(std::string_view unitName, std::string_view useUnit,
                   std::span<const TFielder> fields, bool withIniClass, TDiagnostics& out);

}  // namespace morvane
