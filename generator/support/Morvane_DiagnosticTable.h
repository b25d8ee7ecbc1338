// Every diagnostic the generator can give, declared once in
// MORVANE_DIAGNOSTICS below (pure data: an id, a severity, a text in each
// language), the ids made from it, and what a report carries besides its id
// (its arguments).  Here, below every layer that finds mistakes, so that any
// of them can name a diagnostic by its id (the companion scan of pascal/
// does); the list of a file's diagnostics, which makes and writes the texts,
// is diagnostics/ (Morvane_Diagnostics.h).
//
// Adding a diagnostic: one row in MORVANE_DIAGNOSTICS (an id, its severity,
// its text in each language with numbered arguments), the check in the one
// pass of generator/checks/ that holds its concern (see Morvane_Checks.h),
// and one proof row in tests/pascal/proof_cases.txt showing that the unit it
// warns about does not compile.  A warning about a unit that compiles but
// loses or alters data has the severity Loss: it stays when --verify's
// compiler accepts the unit, which the other warnings do not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// Severities: a warning (the unit is still written), an error (no unit), a
// malformed line (an error of the definition file's grammar), a note (what
// the checks cannot judge without the compiler: no warning, and it changes
// no exit status).  A warning is either that the unit would not compile
// (Warning: with --verify, dropped when the compiler accepts the unit) or
// that it compiles but loses or alters data (Loss: it stands whatever the
// compiler says; reported as a warning like the others).
enum class TSeverity : uint8_t { Warning, Loss, Error, Malformed, Note };

// X(id, severity, english, japanese): the text in each language the user may
// read (platform::TLanguage, in its order), each with the same arguments:
// "{n}" is argument n as it is (its control characters escaped), "{qn}" the
// same in double quotes and cut when long (see AppendQuoted), "{sn}" cut like
// a quoted one but without the quotes (a settings value after its key);
// arguments are texts or whole numbers.  A translation may leave out an
// argument that only the English wording needs ("space" or "spaces"), and
// uses no argument the English does not.  A row without a text for every
// language does not build.  The "FILE:LINE: warning:" before the text stays
// as it is in every language, for the tools that read it.
#define MORVANE_DIAGNOSTICS(X)                                                                     \
  /* Free text, made elsewhere. */                                                                 \
  X(Text, Warning,                                                                                 \
    "{1}",                                                                                         \
    "{1}")                                                                                         \
  /* The grammar of the lines (the reader). */                                                     \
  X(NoIndentUnit, Malformed,                                                                       \
    "field lines need an indent unit, but Tab is 0 or less",                                       \
    "フィールド行にはインデント単位が要りますが、Tabが0以下です")                                  \
  X(IndentWidth, Malformed,                                                                        \
    "a field line must start with exactly {1} {2}",                                                \
    "フィールド行はちょうど{1}個のスペースで始めてください")                                       \
  X(NoColon, Malformed,                                                                            \
    "no ':' in the field line",                                                                    \
    "フィールド行に\":\"がありません")                                                             \
  X(FieldBeforeClass, Malformed,                                                                   \
    "field line before the first class header",                                                    \
    "最初のクラス行より前にフィールド行があります")                                                \
  /* The shape of lines. */                                                                        \
  X(NoClass, Warning,                                                                              \
    "the file has no class: write a class name on the first line",                                 \
    "ファイルにクラスがありません: 1行目にクラス名を書いてください")                               \
  X(TabHeader, Warning,                                                                            \
    "the line starts with a tab, so it is read as a class header: indent field lines with "        \
    "{1} {2}",                                                                                     \
    "行がタブで始まっているため、クラス行として読まれます: フィールド行は{1}個のスペースでイ"      \
    "ンデントしてください")                                                                        \
  X(FullWidthHeader, Warning,                                                                      \
    "the line starts with a full-width space, so it is read as a class header: indent field "      \
    "lines with {1} {2}",                                                                          \
    "行が全角スペースで始まっているため、クラス行として読まれます: フィールド行は{1}個のスペ"      \
    "ースでインデントしてください")                                                                \
  X(CommentLine, Warning,                                                                          \
    "a comment in a definition file is a line that starts with \"//\": write // before it",        \
    "定義ファイルのコメントは\"//\"で始まる行です: 先頭に//を書いてください")                                    \
  X(HeaderNoParen, Warning,                                                                        \
    "the class header does not end with \")\": write TName(TParent)",                              \
    "クラス行が\")\"で終わっていません: TName(TParent)と書いてください")                           \
  /* Classes: names, parents, variables. */                                                        \
  X(ClassNotIdentifier, Warning,                                                                   \
    "class name {q1} is not a Pascal identifier: use letters, digits and \"_\", starting "         \
    "with a letter",                                                                               \
    "クラス名{q1}はPascalの識別子ではありません: 英字、数字、\"_\"を使い、英字で始めてくださ"      \
    "い")                                                                                          \
  X(ClassReserved, Warning,                                                                        \
    "class name {q1} is a reserved word: choose another name",                                     \
    "クラス名{q1}は予約語です: 別の名前にしてください")                                            \
  X(ClassTooLong, Warning,                                                                         \
    "class name {1}... has {2} characters, more than the {3} that the compiler takes for a "       \
    "class: choose a shorter name",                                                                \
    "クラス名{1}...は{2}文字あり、コンパイラがクラスに使える{3}文字を超えています: "               \
    "短い名前にしてください")                                                                      \
  X(ParentNotIdentifier, Warning,                                                                  \
    "parent class name {q1} is not a Pascal identifier: write TName(TParent)",                     \
    "親クラス名{q1}はPascalの識別子ではありません: TName(TParent)と書いてください")                \
  X(BlankParent, Warning,                                                                          \
    "the class header has only blanks between \"(\" and \")\": write TName(TParent), or "          \
    "TName for no parent",                                                                         \
    "クラス行の\"(\"と\")\"の間が空白だけです: TName(TParent)、親がなければTNameと書いてくだ"      \
    "さい")                                                                                        \
  X(NoFieldedAncestor, Warning,                                                                    \
    "class {1} has fields and a parent, but no ancestor with fields to inherit {2} from: "         \
    "derive it from a class with fields, or give it no parent",                                    \
    "クラス{1}はフィールドと親を持ちますが、{2}の継承元となるフィールドを持つ祖先がありません"     \
    ": フィールドを持つクラスから派生させるか、親をなくしてください")                              \
  X(TooManyFields, Warning,                                                                        \
    "class {1} has {2} fields, and the compiler never finishes compiling its setter of all "       \
    "fields (a method of 255 or more parameters, unless a multiple of 256): split the class "      \
    "into a parent and a child of at most {3} fields each",                                        \
    "クラス{1}には{2}個のフィールドがあり、全フィールドのセッター(引数が255個以上で256の倍数"      \
    "でないメソッド)のコンパイルが終わりません: 各{3}個以下のフィールドを持つ親クラスと子クラ"     \
    "スに分けてください")                                                                          \
  X(ClassTwice, Warning,                                                                           \
    "class {1} is declared twice (first on line {2}): rename one",                                 \
    "クラス{1}が2回宣言されています(最初は{2}行目): どちらかの名前を変えてください")               \
  X(ClassIsVariable, Warning,                                                                      \
    "class name {1} is also the variable name of class {2} (line {3}): rename one",                \
    "クラス名{1}は、クラス{2}({3}行目)の変数名でもあります: どちらかの名前を変えてください")       \
  X(VariableReserved, Warning,                                                                     \
    "class {1} gives the variable name {q2}, a reserved word: choose another class name",          \
    "クラス{1}の変数名{q2}は予約語です: クラス名を変えてください")                                 \
  X(VariableIsClass, Warning,                                                                      \
    "class {1} gives the variable name {2}, which is also the name of class {3} (line {4}): "      \
    "rename one",                                                                                  \
    "クラス{1}の変数名{2}は、クラス{3}({4}行目)の名前でもあります: どちらかの名前を変えてくだ"     \
    "さい")                                                                                        \
  X(VariableTwice, Warning,                                                                        \
    "class {1} gives the variable name {2}, as class {3} (line {4}) does: rename one",             \
    "クラス{1}の変数名{2}は、クラス{3}({4}行目)の変数名と同じです: どちらかの名前を変えてくだ"     \
    "さい")                                                                                        \
  X(ParentBelow, Warning,                                                                          \
    "parent class {1} is declared further down (line {2}): declare it above {3}",                  \
    "親クラス{1}はもっと下({2}行目)で宣言されています: {3}より上で宣言してください")               \
  X(ParentMissing, Warning,                                                                        \
    "parent class {1} is not declared above: declare it first, or derive from TObject",            \
    "親クラス{1}はこれより上で宣言されていません: 先に宣言するか、TObjectから派生させてくださ"     \
    "い")                                                                                          \
  /* Field names and the method names they make. */                                                \
  X(FieldNoName, Warning,                                                                          \
    "the field line has no field name: write Fname:type;initial value",                            \
    "フィールド行にフィールド名がありません: Fname:型;初期値と書いてください")                     \
  X(FieldNotIdentifier, Warning,                                                                   \
    "field name {q1} is not a Pascal identifier: use letters, digits and \"_\", starting "         \
    "with a letter",                                                                               \
    "フィールド名{q1}はPascalの識別子ではありません: 英字、数字、\"_\"を使い、英字で始めてく"      \
    "ださい")                                                                                      \
  X(FieldReserved, Warning,                                                                        \
    "field name {q1} is a reserved word: choose another name",                                     \
    "フィールド名{q1}は予約語です: 別の名前にしてください")                                        \
  X(EmptyParameter, Warning,                                                                       \
    "field {1} gives an empty parameter name (the name without its first letter): write at "       \
    "least two letters",                                                                           \
    "フィールド{1}の引数名(先頭の1文字を除いた名前)が空になります: 2文字以上にしてください")       \
  X(ParameterNotIdentifier, Warning,                                                               \
    "field {1} gives the parameter name {q2}, which is not a Pascal identifier: let a letter "     \
    "follow the first one",                                                                        \
    "フィールド{1}の引数名{q2}はPascalの識別子ではありません: 先頭の1文字の次を英字にしてくだ"     \
    "さい")                                                                                        \
  X(ParameterReserved, Warning,                                                                    \
    "field {1} gives the parameter name {q2}, a reserved word: choose another field name",         \
    "フィールド{1}の引数名{q2}は予約語です: フィールド名を変えてください")                         \
  X(FieldTooLong, Warning,                                                                         \
    "field {1}... makes names of up to {2} characters (Set{3}...), more than the compiler's "      \
    "{4}: choose a shorter name",                                                                  \
    "フィールド{1}...からは最長{2}文字の名前(Set{3}...)ができ、コンパイラの{4}文字を超えます:"     \
    " 短い名前にしてください")                                                                     \
  X(FieldTwice, Warning,                                                                           \
    "field {1} is declared twice in class {2} (first on line {3}): remove or rename one",          \
    "フィールド{1}がクラス{2}で2回宣言されています(最初は{3}行目): どちらかを削除するか名前を"     \
    "変えてください")                                                                              \
  X(ParameterTwice, Warning,                                                                       \
    "field {1} gives the parameter name {2}, as the field on line {3} does: rename one",           \
    "フィールド{1}の引数名{2}は、{3}行目のフィールドの引数名と同じです: どちらかの名前を変え"      \
    "てください")                                                                                  \
  X(AccessorsTwice, Warning,                                                                       \
    "field {1} gives the method names Set{2}{3} and Get{2}{3}, as the field on line {4} "          \
    "does: rename one",                                                                            \
    "フィールド{1}のメソッド名Set{2}{3}とGet{2}{3}は、{4}行目のフィールドのものと同じです: "       \
    "どちらかの名前を変えてください")                                                              \
  X(FieldIsMethod, Warning,                                                                        \
    "field {1} has the name of the class's method {2}: choose another field name",                 \
    "フィールド{1}はクラスのメソッド{2}と同じ名前です: 別のフィールド名にしてください")            \
  X(FieldIsAccessorOf, Warning,                                                                    \
    "field {1} has the name of a method of field {2} (line {3}): choose another field name",       \
    "フィールド{1}は、フィールド{2}({3}行目)のメソッドと同じ名前です: 別のフィールド名にして"      \
    "ください")                                                                                    \
  X(ParameterIsAccessorOf, Warning,                                                                \
    "field {1} gives the parameter name {2}, which is the name of a method of field {3} "          \
    "(line {4}): choose another field name",                                                       \
    "フィールド{1}の引数名{2}は、フィールド{3}({4}行目)のメソッドの名前です: 別のフィールド名"     \
    "にしてください")                                                                              \
  X(AccessorIsParameter, Warning,                                                                  \
    "field {1} gives the method name Set{2}{3}, which is the parameter name of the field on "      \
    "line {4}: rename one",                                                                        \
    "フィールド{1}のメソッド名Set{2}{3}は、{4}行目のフィールドの引数名です: どちらかの名前を"      \
    "変えてください")                                                                              \
  X(AccessorIsField, Warning,                                                                      \
    "field {1} gives the method name {2}, which is the name of the field on line {3}: rename "     \
    "one",                                                                                         \
    "フィールド{1}のメソッド名{2}は、{3}行目のフィールドの名前です: どちらかの名前を変えてく"      \
    "ださい")                                                                                      \
  X(FieldIsSetAll, Warning,                                                                        \
    "field {1} gives a method name that the class has already (Set{2}{3}): choose another "        \
    "field name",                                                                                  \
    "フィールド{1}からできるメソッド名(Set{2}{3})はクラスにすでにあります: 別のフィールド名に"     \
    "してください")                                                                                \
  /* Type words and initial values. */                                                             \
  X(NoSemicolon, Warning,                                                                          \
    "the field line has no \";\": write Fname:type;initial value",                                 \
    "フィールド行に\";\"がありません: Fname:型;初期値と書いてください")                            \
  X(NoTypeWord, Warning,                                                                           \
    "field {1} has no type word: write it between \":\" and \";\"",                                \
    "フィールド{1}に型がありません: \":\"と\";\"の間に書いてください")                             \
  X(TypeBlanks, Warning,                                                                           \
    "type word {q1} has blanks around it: remove them",                                            \
    "型{q1}の前後に空白があります: 取り除いてください")                                            \
  X(UnknownType, Warning,                                                                          \
    "unknown type word {q1}: its initial value is written as a quoted text; use string, "          \
    "integer, boolean, or another standard text or number type",                                   \
    "型{q1}は未知の型です: 初期値は引用符付きの文字列として書かれます。string、integer、"          \
    "booleanなど、標準の文字列型か数値型を使ってください")                                         \
  X(NoIniRead, Warning,                                                                            \
    "{1} has no Read{2} for field {3}, which {4} saves: use a text or number type, or "            \
    "declare the field below {4}",                                                                 \
    "{1}にはフィールド{3}(これを{4}が保存します)のためのRead{2}がありません: "                     \
    "文字列型か数値型を使うか、フィールドを{4}より下で宣言してください")                           \
  X(SingleApostrophe, Warning,                                                                     \
    "the text value {q1} has a single apostrophe, which would end the Pascal string: write "       \
    "each apostrophe twice ('')",                                                                  \
    "文字列の値{q1}にアポストロフィが1つだけあり、Pascalの文字列がそこで終わってしまいます: "      \
    "アポストロフィはそれぞれ2つ重ねて('')書いてください")                                         \
  X(LineEndInText, Warning,                                                                        \
    "the text value {q1} holds a carriage return or Ctrl-Z, which cannot stand in a Pascal "       \
    "string: remove it",                                                                           \
    "文字列の値{q1}に復帰(CR)かCtrl-Zがあり、Pascalの文字列には書けません: 取り除いてください")    \
  X(NoNumber, Warning,                                                                             \
    "{1} field {2} has no initial value: write a number",                                          \
    "{1}型のフィールド{2}に初期値がありません: 数値を書いてください")                              \
  X(NotNumber, Warning,                                                                            \
    "the initial value {q1} of {2} field {3} is not a {4} or constant expression: write a "        \
    "number",                                                                                      \
    "{2}型のフィールド{3}の初期値{q1}は、数値でも定数式でもありません: 数値を書いてください")      \
  X(InvalidDate, Warning,                                                                          \
    "the initial value {q1} of TDateTime field {2} is no date or time of day (a day, month, hour, "\
    "minute or second beyond its range): write a valid one, such as 2026-12-14T10:30:00",          \
    "TDateTime型のフィールド{2}の初期値{q1}は日付や時刻になっていません(日、月、時、分、秒の"                                         \
    "いずれかが範囲外です): 2026-12-14T10:30:00のような正しい値を書いてください")                                            \
  X(DateNotIso, Warning,                                                                           \
    "the initial value {q1} of TDateTime field {2} is a date that the compiler reads as "          \
    "arithmetic or not at all: write it as ISO 8601, year-month-day: {3}",                         \
    "TDateTime型のフィールド{2}の初期値{q1}は、コンパイラが計算式として読むか読めない日付で"                                          \
    "す: ISO 8601の年-月-日で書いてください: {3}")                                                              \
  X(NotOneCharacter, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} is not one character: write one character (an "       \
    "apostrophe twice)",                                                                           \
    "{2}型のフィールド{3}の初期値{q1}は1文字ではありません: 1文字を書いてください(アポストロ"      \
    "フィは2つ重ねて)")                                                                            \
  X(ValueUndeclared, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} names {4}, which is not declared there: write a "     \
    "number, or declare {4} in the companion .const file",                                         \
    "{2}型のフィールド{3}の初期値{q1}は{4}を指していますが、{4}はそこで宣言されていません: "       \
    "数値を書くか、{4}を.constファイルで宣言してください")                                         \
  X(ValueNamesMethod, Warning,                                                                     \
    "the initial value {q1} of {2} field {3} names the method {4} of its class, which gives "      \
    "no value: write a number",                                                                    \
    "{2}型のフィールド{3}の初期値{q1}はクラスのメソッド{4}を指していて、値になりません: "          \
    "数値を書いてください")                                                                        \
  X(ValueOutOfRange, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} is beyond the range that the compiler can hold "      \
    "there: write a smaller number",                                                               \
    "{2}型のフィールド{3}の初期値{q1}は、コンパイラがそこで扱える範囲を超えています: "             \
    "小さな数値にしてください")                                                                    \
  X(ValueCut, Loss,                                                                                \
    "the initial value {q1} of {2} field {3} is {4}, outside the range of {2} ({5} to {6}): "      \
    "the field would hold another value; write a value in the range, or cast it ({2}(...))",       \
    "{2}型のフィールド{3}の初期値{q1}は{4}で、{2}の範囲({5}から{6})の"                             \
    "外にあります: フィールドは別の値を持つことになります; 範囲内の値を書くか、キャストし"         \
    "てください({2}(...))")                                                                        \
  X(ValueOtherType, Warning,                                                                       \
    "the initial value {q1} of {2} field {3} names {4}, which is {5}, not {6}: write {6}",         \
    "{2}型のフィールド{3}の初期値{q1}が指す{4}は{5}で、{6}ではありません:"                         \
    " {6}を書いてください")                                                                        \
  X(ValueRealOperand, Warning,                                                                     \
    "the initial value {q1} of {2} field {3} uses div, mod, shl, shr, and, or, xor or not "        \
    "with a real number: use / for a real division, or whole numbers",                             \
    "{2}型のフィールド{3}の初期値{q1}は、実数にdiv、mod、shl、shr、and、or、xor、"                 \
    "notを使っています: 実数の割り算には/を使うか、整数にしてください")                            \
  X(ValueBreaksRead, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} is also the default of a read in {4}, where a "       \
    "\";\", a \"//\" comment or a final \".\" breaks the call: remove it",                         \
    "{2}型のフィールド{3}の初期値{q1}は{4}での読み込みの既定値でもあり、そこでは\";\"、"           \
    "\"//\"コメント、末尾の\".\"が呼び出しを壊します: 取り除いてください")                         \
  X(ValueBreaksNext, Warning,                                                                      \
    "the initial value {q1} of {2} field {3} has a \"//\" comment, which hides the \";\" "         \
    "after it in {4}: write the comment as (* ... *)",                                             \
    "{2}型のフィールド{3}の初期値{q1}には\"//\"コメントがあり、{4}でその後の\";\"を隠してしま"     \
    "います: コメントは(* ... *)で書いてください")                                                 \
  X(BadBoolean, Error,                                                                             \
    "the initial value {q1} of boolean field {2} is not a whole number, True or False: write "     \
    "0 or 1",                                                                                      \
    "boolean型のフィールド{2}の初期値{q1}は、整数でもTrueでもFalseでもありません: "                \
    "0か1を書いてください")                                                                        \
  /* Inheritance. */                                                                               \
  X(OverrideNoAncestor, Warning,                                                                   \
    "field {1} is generated with \"override\" (a class above declares it), but no ancestor "       \
    "of {2} declares it: rename the field, or derive the class from one that has it",              \
    "フィールド{1}は\"override\"付きで生成されます(上のクラスが宣言しているため)が、"              \
    "{2}の祖先には宣言がありません: フィールドの名前を変えるか、それを持つクラスから派生させ"      \
    "てください")                                                                                  \
  X(OverrideType, Warning,                                                                         \
    "field {1} is {2} here but {3} in the ancestor {4}, so \"override\" fails: use the same "      \
    "type",                                                                                        \
    "フィールド{1}はここでは{2}型ですが祖先{4}では{3}型のため、\"override\"が通りません: "         \
    "同じ型にしてください")                                                                        \
  X(IniNotDescendant, Warning,                                                                     \
    "the fields of class {1} are saved by {2}, which does not descend from {1}: derive {2} "       \
    "from it (or from a class below it)",                                                          \
    "クラス{1}のフィールドは{2}が保存しますが、{2}は{1}の子孫ではありません: {2}を{1}(または"      \
    "その下のクラス)から派生させてください")                                                       \
  X(IniOtherType, Warning,                                                                         \
    "field {1} is saved by {2}, where that name means a field of another type: rename one",        \
    "フィールド{1}は{2}が保存しますが、{2}ではその名前は型の違うフィールドを指します: "            \
    "どちらかの名前を変えてください")                                                              \
  X(InheritedGetFindsField, Warning,                                                               \
    "field {1} is what \"Inherited Get{2}\" of the redeclared field {3} in class {4} (line "       \
    "{5}) finds, and a field is no method: choose another field name",                             \
    "フィールド{1}は、クラス{4}({5}行目)の再宣言されたフィールド{3}の\"Inherited "                 \
    "Get{2}\"が見つけるものですが、フィールドはメソッドではありません: 別のフィールド名にして"     \
    "ください")                                                                                    \
  X(InheritedSetFindsField, Warning,                                                               \
    "field {1} is what \"Inherited {2}{3}\" in the {4} of {5} finds for field {6} (line "          \
    "{7}), and a field is no method: choose another field name",                                   \
    "フィールド{1}は、{5}の{4}の\"Inherited {2}{3}\"がフィールド{6}({7}行目)のために見つける"      \
    "ものですが、フィールドはメソッドではありません: 別のフィールド名にしてください")              \
  X(InheritedSetOtherType, Warning,                                                                \
    "field {1} gives the method Set{2}, which \"Inherited {3}{4}\" in the {5} of {6} finds "       \
    "for field {7} (line {8}), of another type: choose another field name",                        \
    "フィールド{1}からできるメソッドSet{2}は、{6}の{5}の\"Inherited {3}{4}\"がフィールド{7}({"     \
    "8}行目)のために見つけるものですが、型が違います: 別のフィールド名にしてください")             \
  X(IniNameIsMethod, Warning,                                                                      \
    "field {1} is saved by {2}, where that name means the method {1} of class {3} (made by "       \
    "field {4}): choose another field name",                                                       \
    "フィールド{1}は{2}が保存しますが、{2}ではその名前はクラス{3}のメソッド{1}(フィールド{4}"      \
    "からできたもの)を指します: 別のフィールド名にしてください")                                   \
  /* Names the unit's code uses. */                                                                \
  X(ClassHides, Warning,                                                                           \
    "class {1} hides the Pascal name {1} that the unit's code uses: choose another class name",    \
    "クラス{1}は、ユニットのコードが使うPascalの名前{1}を隠してしまいます: 別のクラス名にして"     \
    "ください")                                                                                    \
  X(FieldHides, Warning,                                                                           \
    "field {1} hides the Pascal name {1} that the code of its class or a class below uses: "       \
    "choose another field name",                                                                   \
    "フィールド{1}は、そのクラスまたは下のクラスのコードが使うPascalの名前{1}を隠してしまいま"     \
    "す: 別のフィールド名にしてください")                                                          \
  /* The unit's name (the file's). */                                                              \
  X(UnitNotIdentifier, Warning,                                                                    \
    "the unit name {q1} (the file's name) is not a Pascal identifier: rename the file",            \
    "ユニット名{q1}(ファイルの名前)はPascalの識別子ではありません: ファイルの名前を変えてくだ"     \
    "さい")                                                                                        \
  X(UnitReserved, Warning,                                                                         \
    "the unit name {q1} (the file's name) is a reserved word: rename the file",                    \
    "ユニット名{q1}(ファイルの名前)は予約語です: ファイルの名前を変えてください")                  \
  X(UnitIsUsedUnit, Warning,                                                                       \
    "the unit name {q1} (the file's name) is also the name of a unit that it uses: rename "        \
    "the file",                                                                                    \
    "ユニット名{q1}(ファイルの名前)は、そのユニットが使うユニットの名前でもあります: ファイル"     \
    "の名前を変えてください")                                                                      \
  X(UnitIsUseUnit, Warning,                                                                        \
    "the unit name {q1} (the file's name) is also the name of the unit that it uses "              \
    "(UseUnit): rename the file",                                                                  \
    "ユニット名{q1}(ファイルの名前)は、そのユニットが使うユニット(UseUnit)の名前でもあります:"     \
    " ファイルの名前を変えてください")                                                             \
  X(UnitHides, Warning,                                                                            \
    "the unit name {q1} (the file's name) hides the Pascal name of the same spelling that "        \
    "the unit uses: rename the file",                                                              \
    "ユニット名{q1}(ファイルの名前)は、ユニットが使う同じつづりのPascalの名前を隠してしまいま"     \
    "す: ファイルの名前を変えてください")                                                          \
  /* The companion file (its own lines). */                                                        \
  X(CompanionIsClass, Warning,                                                                     \
    "{1} is also the name of class {2} (line {3} of the definition file): rename one",             \
    "{1}はクラス{2}(定義ファイルの{3}行目)の名前でもあります: どちらかの名前を変えてください")     \
  X(CompanionIsVariable, Warning,                                                                  \
    "{1} is also the variable of class {2} (line {3} of the definition file): rename one",         \
    "{1}はクラス{2}(定義ファイルの{3}行目)の変数でもあります: どちらかの名前を変えてください")     \
  X(CompanionHides, Warning,                                                                       \
    "{1} hides the Pascal name {1} that the generated code uses: choose another name",             \
    "{1}は、生成されるコードが使うPascalの名前{1}を隠してしまいます: 別の名前にしてください")      \
  X(CompanionOpenString, Warning,                                                                  \
    "a string (between apostrophes) is not closed on its line",                                    \
    "文字列(アポストロフィの間)がその行の中で閉じていません")                                      \
  X(CompanionNoSemicolon, Warning,                                                                 \
    "the declaration has no \";\" at its end: add one",                                            \
    "宣言の終わりに\";\"がありません: 付けてください")                                             \
  X(CompanionNoColon, Warning,                                                                     \
    "the declaration has no \":\": write Name: Type;",                                             \
    "宣言に\":\"がありません: Name: Type;と書いてください")                                        \
  X(CompanionNoEquals, Warning,                                                                    \
    "the declaration has no \"=\": write Name = value;",                                           \
    "宣言に\"=\"がありません: Name = value;と書いてください")                                      \
  X(CompanionTypedNoValue, Warning,                                                                \
    "a typed constant needs a value: write Name: Type = value;",                                   \
    "型付き定数には値が要ります: Name: Type = value;と書いてください")                             \
  X(CompanionNoValue, Warning,                                                                     \
    "the declaration has nothing after \"=\": write its value",                                    \
    "宣言の\"=\"の後に何もありません: 値を書いてください")                                         \
  X(CompanionVariableEquals, Warning,                                                              \
    "a variable is declared with \":\": write Name: Type;",                                        \
    "変数は\":\"で宣言します: Name: Type;と書いてください")                                        \
  X(CompanionRoutineNoBody, Warning,                                                               \
    "the routine {1} is declared without a body, which the unit cannot have: declare it "          \
    "\"external\", or move it into a unit of its own",                                             \
    "ルーチン{1}が本体なしで宣言されていますが、このユニットには置けません: \"external\"を付"      \
    "けるか、別のユニットに移してください")                                                        \
  X(CompanionMethodNoBody, Warning,                                                                \
    "the method {1} is declared without a body, which the unit cannot have: declare the type "     \
    "in a unit of its own",                                                                        \
    "メソッド{1}が本体なしで宣言されていますが、このユニットには置けません: その型は別のユニ"      \
    "ットで宣言してください")                                                                      \
  X(CompanionWrongWord, Warning,                                                                   \
    "\"{1}\" cannot stand among the unit's declarations: the companion file holds constants, "     \
    "variables, types and external routines",                                                      \
    "\"{1}\"はユニットの宣言の中に置けません: .constファイルに書けるのは定数、変数、型、"          \
    "外部ルーチンです")                                                                            \
  X(CompanionOpenRecord, Warning,                                                                  \
    "the record or class declared here has no \"end\": add \"end;\"",                              \
    "ここで宣言されたレコードまたはクラスに\"end\"がありません: \"end;\"を付けてください")         \
  X(CompanionOpenParen, Warning,                                                                   \
    "a parenthesis or bracket opened here is not closed",                                          \
    "ここで開いた括弧が閉じていません")                                                            \
  X(CompanionTwice, Warning,                                                                       \
    "{1} is declared twice (first on line {2}): rename one",                                       \
    "{1}が2回宣言されています(最初は{2}行目): どちらかの名前を変えてください")                     \
  X(CompanionOpenComment, Warning,                                                                 \
    "the comment opened here with {q1} is not closed in the companion file, so it hides the "      \
    "rest of the unit: close it with {q2}",                                                        \
    "ここで{q1}で始まったコメントが.constファイルの中で閉じていないため、ユニットの"               \
    "残りを隠してしまいます: {q2}で閉じてください")                                                \
  X(CompanionUtf16, Warning,                                                                       \
    "the companion file is UTF-16, which the compiler cannot read among the unit's lines: "        \
    "save it as UTF-8 or Shift-JIS",                                                               \
    ".constファイルがUTF-16のため、コンパイラはユニットの行の中で読めません: U"                    \
    "TF-8かShift-JISで保存してください")                                                           \
  X(CompanionIncludeNote, Note,                                                                    \
    "the companion file includes {q1}, which the checks do not read (--verify checks it)",         \
    ".constファイルは{q1}を取り込んでいますが、チェックはそれを読みません(--ve"                    \
    "rifyなら確かめます)")                                                                         \
  X(CompanionConditionNote, Note,                                                                  \
    "the companion file has conditional or other compiler directives, whose declarations the "     \
    "checks do not judge (--verify checks it)",                                                    \
    ".constファイルに条件付きなどのコンパイラ指令があり、その宣言はチェックでは判断しま"           \
    "せん(--verifyなら確かめます)")                                                                \
  X(CompanionGenericNote, Note,                                                                    \
    "the companion file declares a generic type, which the checks do not judge (--verify "         \
    "checks it)",                                                                                  \
    ".constファイルがジェネリック型を宣言していますが、チェックでは判断しません(--v"               \
    "erifyなら確かめます)")                                                                        \
  X(CompanionUndeclared, Warning,                                                                  \
    "{1} is not declared above this line (nor by the units the unit uses): declare it first, "     \
    "or check its spelling",                                                                       \
    "{1}はこの行より上で(ユニットが使うユニットでも)宣言されていません: 先に宣言するか"            \
    "、つづりを確かめてください")                                                                  \
  X(CompanionWrongValue, Warning,                                                                  \
    "{1} is declared {2}, but its value is {3}: write {4}",                                        \
    "{1}は{2}と宣言されていますが、値は{3}です: {4}を書いてください")                              \
  X(CompanionUnknownType, Warning,                                                                 \
    "type {1} is declared neither above nor by the units the unit uses (System, SysUtils, "        \
    "IniFiles and its UseUnit): declare it, or use another type",                                  \
    "型{1}は、上でもユニットが使うユニット(System、SysUtils、IniFile"                              \
    "s、UseUnit)でも宣言されていません: 宣言するか、別の型を使ってください")                       \
  X(CompanionNotConstant, Warning,                                                                 \
    "the value of constant {1} is no constant (it names a variable, a field or a routine's "       \
    "result): declare a variable, or write a constant value",                                      \
    "定数{1}の値は定数ではありません(変数、フィールド、ルーチンの結果を指しています): "            \
    "変数として宣言するか、定数の値を書いてください")                                              \
  X(CompanionCut, Loss,                                                                            \
    "the value of {1} is outside the range of {2}: it would hold another value; write a "          \
    "value in the range, or cast it ({2}(...))",                                                   \
    "{1}の値は{2}の範囲の外にあります: 別の値を持つことになります; 範囲内の値を書く"               \
    "か、キャストしてください({2}(...))")                                                          \
  X(CompanionEmptySection, Warning,                                                                \
    "\"{1}\" starts a section that declares nothing, which the compiler refuses: declare "         \
    "something in it, or delete the word",                                                         \
    "\"{1}\"で始まるセクションが何も宣言していないため、コンパイラは受け付けません: "              \
    "何か宣言するか、その語を消してください")                                                      \
  X(CompanionNameExpected, Warning,                                                                \
    "{q1} stands where a declaration starts with its name: write Name = value; or Name: Type;",    \
    "{q1}は宣言の名前が来るべき所にあります: Name = value;かName: Type;と書いてください")          \
  X(CompanionEqualsExpected, Warning,                                                              \
    "\":=\" cannot stand in a declaration, which gives its value after \"=\": write \"=\"",        \
    "宣言の値は\"=\"の後に書くため、\":=\"は置けません: \"=\"と書いてください")                    \
  X(CompanionOperatorExpected, Warning,                                                            \
    "{q1} follows a value with no operator between them: add the operator, or delete {q1}",        \
    "{q1}が演算子なしで値の後に続いています: 演算子を入れるか、{q1}を消してください")              \
  X(CompanionBadLiteral, Warning,                                                                  \
    "{q1} is no number or character code that the compiler reads: write digits, $ and hex "        \
    "digits, & and octal ones, #65 or #$41",                                                       \
    "{q1}はコンパイラが読める数値や文字コードではありません: 数字、$と16進数字、&と8"              \
    "進数字、#65や#$41と書いてください")                                                           \
  X(CompanionThreadvarValue, Warning,                                                              \
    "the thread variable {1} has an initial value, which the compiler refuses: give it its "       \
    "value at run time, or declare it with var",                                                   \
    "スレッド変数{1}に初期値がありますが、コンパイラは受け付けません: 実行時に値を入れる"          \
    "か、varで宣言してください")                                                                   \
  X(CompanionOpenCondition, Warning,                                                               \
    "the condition {q1} opened here is not closed in the companion file, and the unit cannot "     \
    "close it: add $ENDIF in braces",                                                              \
    "ここで始まった条件{q1}が.constファイルの中で閉じておらず、ユニットでは閉じられませ"           \
    "ん: 波括弧の中に$ENDIFを書いてください")                                                      \
  X(CompanionStrayEndif, Warning,                                                                  \
    "${1} closes no condition opened in the companion file: delete it, or add the $IFDEF "         \
    "that it closes",                                                                              \
    "${1}は.constファイルの中で始まった条件を閉じていません: 消すか、それが閉じる$IFDE"            \
    "Fを書いてください")                                                                           \
  X(CompanionUnresolved, Warning,                                                                  \
    "class {1} is declared ahead (\"= class;\") but never declared whole in its type "             \
    "section: declare it there, or delete the line",                                               \
    "クラス{1}は前方宣言(\"= class;\")されていますが、そのtypeセクションで本体が宣"                \
    "言されていません: そこで宣言するか、その行を消してください")                                  \
  X(CompanionInitNotConstant, Warning,                                                             \
    "the initial value of {1} is no constant (it names a variable, a typed constant or a "         \
    "routine's result), which an initial value must be: write a constant value",                   \
    "{1}の初期値は定数ではありません(変数、型付き定数、ルーチンの結果を指しています)"              \
    "が、初期値は定数でなければなりません: 定数の値を書いてください")                              \
  X(CompanionBadBounds, Warning,                                                                   \
    "the type of {1} has bounds that the compiler refuses ({2}): write bounds in order, "          \
    "a string length of 1 to 255, a set of at most 256 values from 0 to 255",                      \
    "{1}の型の範囲をコンパイラは受け付けません({2}): 範囲は小さい順に、文字列の長さは"             \
    "1から255、集合は0から255の256個以内の値にしてください")                                       \
  X(CompanionCount, Warning,                                                                       \
    "{1} is given {2} values, but its array type holds {3}: give one value for each "              \
    "element",                                                                                     \
    "{1}には{2}個の値がありますが、その配列型の要素は{3}個です: 要素ごとに値を1つ書いて"           \
    "ください")                                                                                    \
  X(CompanionRecordComma, Warning,                                                                 \
    "the fields of the record value of {1} are separated by \",\": separate them with "            \
    "\";\" (X: 1; Y: 2)",                                                                          \
    "{1}のレコード値のフィールドが\",\"で区切られています: \";\"で区切ってください"                \
    "(X: 1; Y: 2)")                                                                                \
  X(CompanionRefused, Warning,                                                                     \
    "the value of constant {1} is refused by the compiler: it has {2}; write a value the "         \
    "compiler can work out",                                                                       \
    "定数{1}の値はコンパイラに拒否されます: {2}があります; コンパイラが計算できる値を書い"         \
    "てください")                                                                                  \
  X(CompanionIllegalCharacter, Warning,                                                            \
    "{q1} cannot stand outside a string or a comment, where the compiler refuses it: write "       \
    "names in ASCII letters, digits and \"_\", and texts between apostrophes",                     \
    "{q1}は文字列やコメントの外には置けず、コンパイラは受け付けません: 名前はASCIIの英"            \
    "字、数字、\"_\"で、文字列はアポストロフィの間に書いてください")                               \
  X(CompanionOverload, Warning,                                                                    \
    "routine {1} is declared again (first on line {2}), which the compiler takes only when "       \
    "each declaration says \"overload\": add \"overload;\" to each, or rename one",                \
    "ルーチン{1}が再び宣言されています(最初は{2}行目)が、コンパイラが受け付けるのはどの"           \
    "宣言にも\"overload\"がある場合だけです: それぞれに\"overload;\"を付けるか、どちらか"          \
    "の名前を変えてください")                                                                      \
  X(CompanionOneName, Warning,                                                                     \
    "{1} shares its declaration with the names after \",\", which only variables can: "            \
    "declare each constant or type on its own (Name = value;)",                                    \
    "{1}は\",\"の後の名前と宣言を共有していますが、それができるのは変数だけです: 定数や"          \
    "型は1つずつ宣言してください(Name = value;)")                                                  \
  X(CompanionOneInitialised, Warning,                                                              \
    "{1} and the variables declared with it are given one initial value, which the compiler "      \
    "refuses: declare a variable with a value on its own (Name: Type = value;)",                   \
    "{1}と一緒に宣言された変数に1つの初期値が与えられていますが、コンパイラは受け付けま"           \
    "せん: 初期値のある変数は1つずつ宣言してください(Name: Type = value;)")                        \
  X(CompanionBoundNotConstant, Warning,                                                            \
    "the type of {1} has the bound {q2}, which is no constant (it names a variable or a typed "    \
    "constant): write a constant, or declare the value as a constant without a type",              \
    "{1}の型の範囲{q2}は定数ではありません(変数か型付き定数を指しています): 定数を書くか"          \
    "、その値を型のない定数として宣言してください")                                                \
  X(CompanionBadGuid, Warning,                                                                     \
    "the interface's GUID {q1} is not one that the compiler reads: write 32 hex digits in "        \
    "braces, in groups of 8, 4, 4, 4 and 12 joined by \"-\"",                                      \
    "インターフェースのGUID{q1}はコンパイラが読める形ではありません: 16進数字32個を"               \
    "8、4、4、4、12個ずつ\"-\"でつなぎ、波括弧で囲んで書いてください")                              \
  X(CompanionOfExpected, Warning,                                                                  \
    "{q1} follows an array's bounds where \"of\" and the type of its elements belong: write "      \
    "array[...] of Type",                                                                          \
    "配列の範囲の後の\"of\"と要素の型が来るべき所に{q1}があります: array[...] of Typeと"          \
    "書いてください")                                                                              \
  /* The settings ({1}={s2}: a key and its value, shown as ShownText does). */                     \
  X(SettingNotUnit, Warning,                                                                       \
    "{1}={s2} is not a unit name: use letters, digits and \"_\"",                                  \
    "{1}={s2}はユニット名ではありません: 英字、数字、\"_\"を使ってください")                       \
  X(SettingNotPart, Warning,                                                                       \
    "{1}={s2} is part of generated names: use letters, digits and \"_\"",                          \
    "{1}={s2}は生成される名前の一部です: 英字、数字、\"_\"を使ってください")                       \
  X(SettingEmptyPart, Warning,                                                                     \
    "{1}={s2} is part of generated names and may not be empty: use letters, digits and \"_\"",     \
    "{1}={s2}は生成される名前の一部で、空にはできません: 英字、数字、\"_\"を使ってください")       \
  X(SettingNotName, Warning,                                                                       \
    "{1}={s2} is not a Pascal identifier that can name a class or method: use letters, "           \
    "digits and \"_\", starting with a letter, and no reserved word",                              \
    "{1}={s2}は、クラスやメソッドの名前になるPascalの識別子ではありません: 英字、数字、"           \
    "\"_\"を使い、英字で始め、予約語は避けてください")                                             \
  X(SettingNotField, Warning,                                                                      \
    "{1}={s2} cannot name a field and, without its first letter, a parameter: use letters, "       \
    "digits and \"_\", starting with two letters",                                                 \
    "{1}={s2}はフィールドの名前にも、先頭の1文字を除いて引数の名前にもなれません: 英字、"          \
    "数字、\"_\"を使い、英字2文字で始めてください")                                                \
  X(SettingNotClass, Warning,                                                                      \
    "{1}={s2} is not a class name: use letters, digits and \"_\", starting with a letter",         \
    "{1}={s2}はクラス名ではありません: 英字、数字、\"_\"を使い、英字で始めてください")             \
  X(SuperIsSelf, Warning,                                                                          \
    "{1}={s2} is the same as cSelf, so Initial{2} would be declared twice: choose another",        \
    "{1}={s2}はcSelfと同じため、Initial{2}が2回宣言されます: 別の値にしてください")                \
  X(MethodTwice, Warning,                                                                          \
    "{1}={s2} declares the method {3} twice in one class: choose another",                         \
    "{1}={s2}では、1つのクラスにメソッド{3}が2回宣言されます: 別の値にしてください")               \
  X(UseUnitAnyway, Warning,                                                                        \
    "{1}={s2} is a unit that the unit uses anyway: leave it empty, or name another unit",          \
    "{1}={s2}は、ユニットがもともと使うユニットです: 空にするか、別のユニットを指定してくださ"     \
    "い")                                                                                          \
  X(CheckPrefix, Warning,                                                                          \
    "{1}={s2} is not the prefix of TIniFileMine's write methods (CheckWrite<Type>): set it "       \
    "to Check, or name your own INI file class in cTIniFileMine",                                  \
    "{1}={s2}はTIniFileMineの書き込みメソッド(CheckWrite<Type>)の接頭辞ではありません: "           \
    "Checkにするか、cTIniFileMineで独自のINIファイルクラスを指定してください")

// One id per row of MORVANE_DIAGNOSTICS, numbered from 0 in row order: Text is 0, NoIndentUnit 1,
// IndentWidth 2, and so on down the table. Because the underlying type is uint8_t, an enumerator
// whose value would reach 256 is ill-formed, so the table can hold at most 256 rows before this
// declaration stops building. The single byte also keeps FKind in TFinding small. Moving or
// inserting a row renumbers every id after it, so nothing should store these numbers outside one
// build.
enum class TDiag : uint8_t {
// Each row expands to its id and a comma; the severity and both texts are ignored here. Any other
// expansion of the same macro, in the same order, yields one entry per row at the same position. A
// table indexed by static_cast<size_t>(id) therefore lines up with this enum, as long as rows are
// only ever added to MORVANE_DIAGNOSTICS and never spelled out by hand elsewhere.
#define MORVANE_DIAGNOSTIC_ID(id, severity, english, japanese) id,
  // The last row also leaves a trailing comma, which an enumerator list allows, so no row needs
  // special handling.
  MORVANE_DIAGNOSTICS(MORVANE_DIAGNOSTIC_ID)
#undef MORVANE_DIAGNOSTIC_ID
};

// X(id, english, japanese): the words a check puts into a sentence of the
// table above (how many spaces, what kind of value), each in every language
// as MORVANE_DIAGNOSTICS has them.  A check passes the id (a TArg), and the
// word is written in the report's language when the report is made; what the
// user wrote (names, type words, values) is passed as it is.  A row without a
// text for every language does not build.
#define MORVANE_WORDS(X)                                                                           \
  /* The indent unit: "exactly 2 spaces". */                                                       \
  X(Space, "space", "スペース")                                                                    \
  X(Spaces, "spaces", "スペース")                                                                  \
  /* The kind of a number field: "whole-number field Fx". */                                      \
  X(WholeNumberField, "whole-number", "整数")                                                      \
  X(RealNumberField, "real-number", "実数")                                                        \
  /* What a value is not: "not a whole number or constant expression". */                         \
  X(WholeNumber, "whole number", "整数")                                                           \
  X(Number, "number", "数値")                                                                      \
  /* What a value is, or must be: "names X, which is a boolean, not a number". */                 \
  X(AWholeNumber, "a whole number", "整数")                                                        \
  X(ANumber, "a number", "数値")                                                                   \
  X(ARealNumber, "a real number", "実数")                                                          \
  X(ACurrencyValue, "a currency value", "通貨の値")                                                \
  X(ABoolean, "a boolean", "真偽値")                                                               \
  X(ACharacter, "a character", "文字")                                                             \
  X(AText, "a text", "文字列")                                                                     \
  X(OfAnotherType, "of another type", "別の型の値")                                               \
  X(AValueOfThatType, "a value of that type", "その型の値")                                        \
  /* Why the compiler refuses a constant: "it has a division by zero". */                          \
  X(ADivisionByZero, "a division by zero", "ゼロでの除算")                                          \
  X(ARealWithWholeOperator, "a real number with div, mod, shl, shr, and, or, xor or not",          \
    "整数だけの演算子と組み合わされた実数")                                                        \
  X(ATextJoinedToNumber, "a text or character joined to a number by +, - or *",                     \
    "演算子で数値と結ばれた文字列または文字")                                                      \
  X(AnArgumentOfAnotherType, "a routine given a value of a type it does not take (Length of a "    \
    "number, Ord of a real)", "受け取れない型の値を渡されたルーチン")                              \
  X(AWholeNumberBeyond64Bits, "a whole number beyond 64 bits", "64ビットを超える整数")             \
  /* The length of a name or value cut short: "TAAAA..." (100000000 bytes). */                    \
  X(LengthOpen, " (", "(")                                                                         \
  X(LengthBytes, " bytes)", "バイト)")

// One id per row of MORVANE_WORDS, numbered from 0 in row order: Space is 0, Spaces 1,
// WholeNumberField 2, and so on. It is carried inside a TArg's FValue and turned back by Word().
// As with TDiag, the uint8_t underlying type caps the list at 256 rows, since an enumerator of 256
// would not build.
enum class TWord : uint8_t {
// The English and Japanese texts are dropped here. Only the ids remain, in the order the macro
// lists them, so a table of the words made from the same macro indexes by
// static_cast<size_t>(word).
#define MORVANE_WORD_ID(id, english, japanese) id,
  // The expansion leaves a trailing comma after the last word, which the enumerator list accepts.
  MORVANE_WORDS(MORVANE_WORD_ID)
#undef MORVANE_WORD_ID
};

// An argument: a text (a view, kept alive by whoever stored it), a whole
// number, or one of our words (written in the report's language).
class TArg {
 public:
  // Delegates to the view constructor with a default std::string_view, whose data() is null and
  // size() is 0. So FText ends up null and FValue 0, which means IsNumber() answers true and
  // Number() gives 0, while Text() still gives an empty view. This constructor is what std::array
  // needs to fill the slots of TFinding::FArgs past the arguments actually given.
  TArg() : TArg(std::string_view{}) {}
  // Keeps only the view's pointer and length; no characters are copied. Whatever the view looks at
  // must stay alive and unchanged for as long as this TArg, or any TFinding holding it, is read.
  // Example: TArg(std::string_view("Fname")) sets FText to the 'F' and FValue to 5, and Text()
  // later rebuilds "Fname" from those two values.
  TArg(std::string_view text) : FText(text.data()), FValue(text.size()) {}
  // Points into the string's own buffer. The string must outlive this TArg and must not be
  // modified in a way that reallocates. A temporary std::string passed here dies at the end of the
  // full expression, leaving FText pointing at freed storage. An empty std::string still has a
  // non-null data(), so it reads as an empty text, not as the number 0.
  TArg(const std::string& text) : TArg(std::string_view(text)) {}
  // The length is measured once, up to the first NUL, when the TArg is built; later changes to the
  // characters past that point are not seen. A string literal lives for the whole run, so literals
  // are the one text argument needing no care about lifetime.
  TArg(const char* text) : TArg(std::string_view(text)) {}
  // A null FText is the mark of a number, and FValue holds the value itself. Example:
  // TArg(size_t{12}) gives IsNumber() true, Number() 12 and an empty Text().
  TArg(size_t number) : FText(nullptr), FValue(number) {}
  // An int argument matches this overload exactly. Without it, a literal 0 could convert just as
  // well to const char* (a null pointer constant) as to size_t, and the call would be ambiguous. A
  // negative int converts modulo the size_t range, so Number() gives back a very large value; -1,
  // for example, comes back as the largest size_t.
  TArg(int number) : FText(nullptr), FValue(static_cast<size_t>(number)) {}
  // The address of kWordMark marks a word, and FValue holds the TWord's value. Example:
  // TArg(TWord::Spaces) stores &kWordMark and 1; IsWord() is then true, Word() gives Spaces, and
  // Text() gives an empty view, so the caller must look the word up in the report's language.
  TArg(TWord word) : FText(&kWordMark), FValue(static_cast<size_t>(word)) {}

  // True for numbers and also for a TArg made from a view whose data() is null, as the default
  // TArg is. Callers that must tell an empty text from the number 0 therefore cannot rely on
  // Text() being empty.
  bool IsNumber() const { return FText == nullptr; }
  // A pure address comparison. Only a pointer to the private kWordMark can match, and no text
  // constructor can be handed that address from outside the class, so no text ever reads as a
  // word.
  bool IsWord() const { return FText == &kWordMark; }
  // Gives an empty view for a number or a word, so a caller may call it on any TArg. For a text it
  // rebuilds the view from the stored pointer and length. Example: TArg("ab") gives "ab" of size
  // 2, while TArg(size_t{7}) gives "" of size 0 and not seven bytes read from a null pointer.
  std::string_view Text() const {
    // Both the pointer and the size are guarded by the same test, so a number's or a word's FValue
    // is never taken as a length.
    return {FText && !IsWord() ? FText : "", FText && !IsWord() ? FValue : 0};
  }
  // Returns FValue whatever the kind: a text's length, a word's enumerator value, or the number
  // itself. It is only a number when IsNumber() holds. Example: Number() of TArg("abc") gives 3,
  // not a parsed value.
  size_t Number() const { return FValue; }
  // Meaningful only when IsWord() holds. For any other kind it casts the stored length or number
  // to TWord, which may name an unrelated word or none at all.
  TWord Word() const { return static_cast<TWord>(FValue); }

 private:
  // A static constexpr data member is implicitly inline, so the program has exactly one kWordMark
  // and every translation unit sees the same address. That single address is what lets IsWord()
  // work across files. The stored character itself is never read; only its address matters.
  static constexpr char kWordMark = 0;  // FText of a word: no text's address
  // Null for a number, &kWordMark for a word, otherwise the first byte of a text this object does
  // not own and never frees.
  const char* FText;
  // Sharing one size_t across all three kinds keeps a TArg at two machine words. That makes TArgs
  // cheap to pass by value and to store four at a time in TFinding.
  size_t FValue;  // the text's size, the number, or the word
};

// A diagnostic found where no list of diagnostics is at hand (a scan below
// diagnostics/, a pass that works out facts first): its id, its line and its
// arguments, for a check to add to a file's diagnostics as it is
// (TDiagnostics::Add).  The arguments must outlive it, as those of Add.
class TFinding {
 public:
  // The argument count the constructor below is constrained to. Rows of MORVANE_DIAGNOSTICS that
  // number more arguments, such as InheritedSetOtherType, which uses up to {8}, or
  // InheritedSetFindsField, which uses up to {7}, cannot be carried by a TFinding. Those reports
  // have to be made where a list of diagnostics is at hand. Raising this value widens every
  // TFinding by one TArg per added slot.
  static constexpr size_t kMostArgs = 4;
  // (More arguments than kMostArgs: no build.)
  template <typename... TArgs>
    requires(sizeof...(TArgs) <= kMostArgs)
  TFinding(TDiag kind, size_t line, const TArgs&... args)
      : FLine(line), FKind(kind), FArgCount(sizeof...(TArgs)), FArgs{TArg(args)...} {}
  // The id as given at construction; nothing here checks that the arguments fit that id's text.
  TDiag Kind() const { return FKind; }
  // The line as given at construction, stored unchecked; its meaning depends on which file the
  // finding speaks of.
  size_t Line() const { return FLine; }
  // Exposes only the first FArgCount slots, so the default-filled slots behind them are never
  // seen. The span points into this object's own FArgs, so it is valid only while this TFinding
  // lives. A copy carries copies of the TArgs, but those still point at the caller's texts.
  // Example: TFinding(TDiag::ClassTwice, 9, name, size_t{3}) gives a span of two: a text, then the
  // number 3.
  std::span<const TArg> Args() const { return {FArgs.data(), FArgCount}; }

 private:
  // Declared first and initialised first; the constructor's initialiser list follows declaration
  // order, so the order of initialisation is fixed by this list.
  size_t FLine;
  // One byte, since TDiag's underlying type is uint8_t.
  TDiag FKind;
  // The number of arguments given, from 0 to kMostArgs; the constraint on the constructor keeps it
  // within range, so a byte is enough. Kept next to FKind so the two one-byte fields share one
  // padded word ahead of the array.
  uint8_t FArgCount;
  // A fixed array rather than a growing container, so a TFinding needs no allocation and is copied
  // by value. The constructor's brace list fills the first FArgCount slots from the arguments,
  // each converted through TArg's overloads, and default-constructs the rest.
  std::array<TArg, kMostArgs> FArgs;
};

}  // namespace morvane
