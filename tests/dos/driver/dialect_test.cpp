// The driver's reading of a source (tokens, structure) and the dialects'
// changes to its private copy, case by case: each case is a source and the
// copy the driver must make of it. Every copy keeps the source's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialect.h"
#include "dos_text.h"
#include "prj_file.h"
#include "structure.h"
#include "tokens.h"

namespace {

using qcc::Lang;

struct Case {
    const char* name;
    Lang lang;
    const char* source;
    const char* copy;
};

std::string copy_of(const Case& c, bool word_align = false) {
    qcc::TuState tu;
    std::vector<std::string> warnings;
    return qcc::dialect_text(c.source, c.lang, word_align, tu, warnings);
}

size_t lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

const Case cases[] = {
    {"ForVariableUsedAfterTheLoop", Lang::cxx,
     "int f(int n) {\n  for (int i = 0; i < n; i++)\n    if (i == 3) break;\n  return i;\n}\n",
     "int f(int n) {\n  int i; for (    i = 0; i < n; i++)\n    if (i == 3) break;\n  return i;\n}\n"},
    {"ForVariableDeclaredBeforeInTheBlockStays", Lang::cxx, "int f() { int i = 5; for (int i = 0; i < 2; i++) ; return i; }\n",
     "int f() { int i = 5; for (int i = 0; i < 2; i++) ; return i; }\n"},
    {"ForVariableNamedAsAParameterStays", Lang::cxx, "int f(int i) { for (int i = 0; i < 2; i++) ; return i; }\n",
     "int f(int i) { for (int i = 0; i < 2; i++) ; return i; }\n"},
    {"ForVariableNotUsedAfterStays", Lang::cxx, "void f() { for (int i = 0; i < 2; i++) g(i); }\n",
     "void f() { for (int i = 0; i < 2; i++) g(i); }\n"},
    {"ForOfAnIfDeclaredAtTheBlock", Lang::cxx, "void f(int a) {\n  if (a) for (int k = 0; k < a; k++) ;\n  g(k);\n}\n",
     "void f(int a) {\n  int k; if (a) for (    k = 0; k < a; k++) ;\n  g(k);\n}\n"},
    {"ForWithTwoDeclaratorsAndAPointer", Lang::cxx, "void f() { for (int j = 0, *p = &x; j; j--) ; h(j, p); }\n",
     "void f() { int j, *p; for (    j = 0,  p = &x; j; j--) ; h(j, p); }\n"},
    {"ForInAStringOrCommentIsText", Lang::cxx,
     "void f() { s(\"for (int i = 0;;) i\"); /* for (int i = 0;;) */ i = 1; }\n",
     "void f() { s(\"for (int i = 0;;) i\"); /* for (int i = 0;;) */ i = 1; }\n"},
    {"MemberOfTheSameNameIsNotAUse", Lang::cxx, "void f() { for (int i = 0; i < 2; i++) ; s.i = 1; }\n",
     "void f() { for (int i = 0; i < 2; i++) ; s.i = 1; }\n"},
    {"EnumBoolGivesWay", Lang::cxx, "enum bool { false, true };\nbool b = true;\n",
     "enum      { quorvex_false_, quorvex_true_ };\nbool b = true;\n"},
    {"EnumBooleanKeepsItsTruth", Lang::cxx, "enum boolean { false, true };\nboolean b = true;\n",
     "enum boolean { quorvex_false_, quorvex_true_ };\nboolean b = quorvex_true_;\n"},
    {"TypedefBoolGoes", Lang::cxx, "typedef int bool;\nbool b;\n", "                 \nbool b;\n"},
    {"TypedefEnumBoolKeepsOtherNames", Lang::cxx, "typedef enum { FALSE, TRUE } bool;\n",
     "        enum { FALSE, TRUE }     ;\n"},
    {"DefineTrueGoesDefineTRUEStays", Lang::cxx, "#define true 1\n#define TRUE 1\n", "              \n#define TRUE 1\n"},
    {"BoolIsTheProgramsOwnInC", Lang::c, "enum bool { false, true };\n", "enum bool { false, true };\n"},
    {"CaseJumpsPastAnInitialisation", Lang::cxx,
     "int k(int c) { switch (c) { case 1: int t = c * 2; return t; default: return 0; } }\n",
     "int k(int c) { switch (c) { case 1: int t;     t = c * 2; return t; default: return 0; } }\n"},
    {"GotoJumpsPastAnInitialisation", Lang::cxx, "int s(int n) { if (n) goto out; int e = 7; n += e; out: return n; }\n",
     "int s(int n) { if (n) goto out; int e;     e = 7; n += e; out: return n; }\n"},
    {"ImplicitIntAfterConst", Lang::cxx, "const limit = 5;\nstatic count;\nconst char *p;\n",
     "const int limit = 5;\nstatic int count;\nconst char *p;\n"},
    {"UntypedParametersAreInt", Lang::cxx, "f(a, b) { return a + b; }\n", "f(int a, int b) { return a + b; }\n"},
    {"KAndRDefinitionInCxx", Lang::cxx, "double g(n, s)\nchar *s;\ndouble n;\n{ return n; }\n",
     "double g(double n, char *s)\n        \n         \n{ return n; }\n"},
    {"KAndRDeclarationsAroundAPreprocessorLine", Lang::cxx, "float s(n)\n#define Q 1\nint n;\n{ return n; }\nint t(m)\n#if 1\n#endif\n{ }\n",
     "float s(int n)\n#define Q 1\n      \n{ return n; }\nint t(int m)\n#if 1\n#endif\n{ }\n"},
    {"MemberInitializersAreArguments", Lang::cxx, "A::A(int n, int d) : base(n, d), m(d) { }\n",
     "A::A(int n, int d) : base(n, d), m(d) { }\n"},
    {"TheProgramsOwnStd", Lang::cxx, "student std[30];\nint f(int i) { return std[i].age; }\n",
     "student std_[30];\nint f(int i) { return std_[i].age; }\n"},
    {"TheLibrarysStdStays", Lang::cxx, "using namespace std;\nstd::string s;\nnamespace std { }\n",
     "using namespace std;\nstd::string s;\nnamespace std { }\n"},
    {"StdInCIsAnyName", Lang::c, "int std;\n", "int std;\n"},
    {"UnnamedParameterOfATypeStays", Lang::cxx, "typedef int WORD;\nvoid h(WORD) { }\n", "typedef int WORD;\nvoid h(WORD) { }\n"},
    {"DeleteWithACount", Lang::cxx, "void f(int *p) { delete [10] p; }\n", "void f(int *p) { delete [  ] p; }\n"},
    {"VoidMainInBoth", Lang::c, "void main(void) { }\nvoid f(void (*main)(void));\n",
     "int  main(void) { }\nvoid f(void (*main)(void));\n"},
    {"ReturnInVoidMainIsStatusZero", Lang::cxx, "void main() { if (x) return; }\nvoid f() { return; }\n",
     "int  main() { if (x) return 0; }\nvoid f() { return; }\n"},
    {"VoidMainThroughAMacro", Lang::cxx, "#define ABC main\nvoid ABC() { }\n", "#define ABC main\nint  ABC() { }\n"},
    {"LoneEllipsisInCIsTheEmptyList", Lang::c, "void interrupt (*old)(...);\nint f(int n, ...);\n",
     "void interrupt (*old)(   );\nint f(int n, ...);\n"},
    {"LoneEllipsisInCxxStays", Lang::cxx, "void interrupt (*old)(...);\n", "void interrupt (*old)(...);\n"},
    {"LongFloatIsDouble", Lang::c, "long float x = 5.9;\n", "     double x = 5.9;\n"},
    {"UnknownEscapesUAreLetters", Lang::c, "char *s = \"\\p \\u -- \\u00e9 \\\\u\";\n",
     "char *s = \"\\p u -- \\u00e9 \\\\u\";\n"},
    {"FarIntPointersAddressWords", Lang::c,
     "unsigned int far *v;\nint far *w;\nunsigned far *u;\nlong int far *l;\nchar far *c;\n",
     "unsigned short far *v;\nshort far *w;\nunsigned short far *u;\nlong int far *l;\nchar far *c;\n"},
    {"FarPointerToATypedefOfInt", Lang::c, "typedef unsigned int WORD;\nWORD far *p = (WORD far *)q;\n",
     "typedef unsigned int WORD;\nunsigned short far *p = (unsigned short far *)q;\n"},
    {"RecordFieldsAsTurboCLaidThem", Lang::c,
     "struct r { int a; unsigned b, c[2]; long d; unsigned long e; char n[4]; int *p; };\n",
     "struct __attribute__((packed)) r { short a; unsigned short b, c[2]; int d; unsigned int e; char n[4]; int *p; };\n"},
    {"RecordInCxxWithAMethodKeepsTheMethod", Lang::cxx, "struct s { int a; int get() { int x = a; return x; } };\n",
     "_Pragma(\"pack(push, 1)\") struct s { short a; int get() { int x = a; return x; } }; _Pragma(\"pack(pop)\")\n"},
    {"ClassesAreRecordsToo", Lang::cxx, "class c { int a; public: c() : a(0) {} long b; };\n",
     "_Pragma(\"pack(push, 1)\") class c { short a; public: c() : a(0) {} int b; }; _Pragma(\"pack(pop)\")\n"},
    // C++ binds no reference to a packed field (cin >> r.a): the record's
    // declaration goes between pragmas, where one can stand there.
    {"CxxRecordDeclarationsBetweenPragmas", Lang::cxx,
     "typedef struct r { int a; } R, *P;\nvoid f() { struct l { long b; } x = {1}; }\n",
     "_Pragma(\"pack(push, 1)\") typedef struct r { short a; } R, *P; _Pragma(\"pack(pop)\")\n"
     "void f() { _Pragma(\"pack(push, 1)\") struct l { int b; } x = {1}; _Pragma(\"pack(pop)\") }\n"},
    {"CxxRecordWherePragmasCannotStand", Lang::cxx,
     "template <class T> struct t { int a; };\nstruct r { int a; } g() { }\n",
     "template <class T> struct __attribute__((packed)) t { short a; };\nstruct __attribute__((packed)) r { short a; } g() { }\n"},
    {"VirtualsAndBasesAreLeftAlone", Lang::cxx, "class v { int a; virtual void f(); };\nstruct d : v { int b; };\n",
     "class v { int a; virtual void f(); };\nstruct d : v { int b; };\n"},
    {"ScanfIntoANarrowedField", Lang::c,
     "struct r { int a; long b; int c; };\nvoid f(struct r *p, struct r s) { scanf(\"%d %ld %*d %3d\", &p->a, &s.b, &(s.c)); }\n",
     "struct __attribute__((packed)) r { short a; int b; short c; };\nvoid f(struct r *p, struct r s) { scanf(\"%hd %d %*d %3hd\", &p->a, &s.b, &(s.c)); }\n"},
    {"PrintfOfANarrowedLong", Lang::c, "struct r { long b; };\nvoid f(struct r s) { printf(\"%ld\", s.b); }\n",
     "struct __attribute__((packed)) r { int b; };\nvoid f(struct r s) { printf(\"%ld\", (long)(s.b)); }\n"},
    {"TagFirstNamedInAPrototype", Lang::c, "#include <x.h>\nvoid play(struct Snake *s);\nstruct Snake { int n; };\n",
     "#include <x.h>\nstruct Snake; void play(struct Snake *s);\nstruct __attribute__((packed)) Snake { short n; };\n"},
    {"EnumTagFirstNamedInAPrototype", Lang::c, "int paint(enum color c);\nenum color { RED };\n",
     "enum color; int paint(enum color c);\nenum color { RED };\n"},
    {"TagKnownBeforeIsNotDeclaredAgain", Lang::c, "struct S;\nvoid f(struct S *s);\n", "struct S;\nvoid f(struct S *s);\n"},
    {"LateDefinitionOfAnotherType", Lang::c, "int main() { return (int)area(2); }\ndouble area(int r) { return r * 3.0; }\n",
     "double area(int r); int main() { return (int)area(2); }\ndouble area(int r) { return r * 3.0; }\n"},
    {"LateDefinitionInKAndR", Lang::c, "int main() { return (int)half(3); }\nfloat half(n)\nint n;\n{ return n / 2.0; }\n",
     "float half(); int main() { return (int)half(3); }\nfloat half(n)\nint n;\n{ return n / 2.0; }\n"},
    {"UnbalancedBracesKeepTheSimpleChanges", Lang::cxx, "#if A\nvoid f() {\n#else\nvoid f() {\n#endif\n  for (int i = 0;;) ; i; }\n",
     "#if A\nvoid f() {\n#else\nvoid f() {\n#endif\n  for (int i = 0;;) ; i; }\n"},
};

class Dialect : public ::testing::TestWithParam<Case> {};

TEST_P(Dialect, CopyIsTheDialectsAndKeepsTheLines) {
    const Case& c = GetParam();
    const std::string got = copy_of(c);
    EXPECT_EQ(got, c.copy);
    EXPECT_EQ(lines(got), lines(c.source));
}

INSTANTIATE_TEST_SUITE_P(Cases, Dialect, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(Dialect, WordAlignmentPutsFieldsOnEvenOffsets) {
    const Case c{"", Lang::c, "struct r { char g; int a; char n[3]; };\n", ""};
    EXPECT_EQ(copy_of(c, true),
              "struct __attribute__((packed, aligned(2))) r { char g; __attribute__((aligned(2))) short a; char n[3]; };\n");
}

TEST(Tokens, LiteralsCommentsContinuationsAndDirectives) {
    const std::string text =
        "#define X \\\n  1 /* a\ncomment */\nchar *s = \"a\\\"b\"; char c = '\\''; // tail \\\n still\nR\"(x\")\" y";
    const std::vector<qcc::Token> toks = qcc::tokenize(text);
    std::vector<std::string> words;
    std::vector<unsigned> starts;
    for (const qcc::Token& t : toks) {
        words.emplace_back(qcc::tok_text(text, t));
        starts.push_back(t.line);
    }
    const std::vector<std::string> want = {"#define X \\\n  1 /* a\ncomment */", "char", "*", "s", "=", "\"a\\\"b\"",
                                           ";", "char", "c", "=", "'\\''", ";", "R\"(x\")\"", "y"};
    EXPECT_EQ(words, want);
    EXPECT_EQ(starts.front(), 1u);
    EXPECT_EQ(starts[1], 4u);   // after the directive's three lines
    EXPECT_EQ(starts[12], 6u);  // the line comment ran on over its continuation
}

TEST(Tokens, ALongLineIsOneLoop) {
    const std::string text = "#include <stdio.h>" + std::string(1 << 22, ' ') + "\nint" + std::string(1 << 22, ' ') + "x;\n";
    const std::vector<qcc::Token> toks = qcc::tokenize(text);
    ASSERT_EQ(toks.size(), 4u);
    EXPECT_EQ(toks[0].kind, qcc::TokKind::directive);
    EXPECT_EQ(toks[2].line, 2u);
}

TEST(DosText, LineEndsAsTheEditorsWroteThem) {
    EXPECT_EQ(qcc::dos_text("a\r\nb\rc\nd"), "a\nb\nc\nd\n");
    EXPECT_EQ(qcc::dos_text("a\r\r\nb\x1a junk"), "a\n\nb\n");
    EXPECT_EQ(qcc::dos_text("\r"), "\n");
}

TEST(Structure, WhatEachBraceOpens) {
    const std::string text =
        "struct s { int a; };\nint v[] = {1, {2}};\nenum e { A };\nint f() { if (x) { } }\nnamespace n { }\n";
    const std::vector<qcc::Token> toks = qcc::tokenize(text);
    const qcc::Structure s(text, toks);
    ASSERT_TRUE(s.balanced());
    std::vector<qcc::BraceKind> kinds;
    for (size_t i = 0; i < s.size(); ++i)
        if (s.text(i) == "{") kinds.push_back(s.kind(i));
    using K = qcc::BraceKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::record, K::init, K::init, K::enumeration, K::code, K::code, K::space}));
}

TEST(Project, NamesInABinaryProjectFile) {
    const std::string bytes = std::string("Turbo C Project File\x1a\0\x01", 24) + "C:\\TC\\INCLUDE" + std::string(1, '\0') +
                              "\x0f" "C:\\GAMES\\GAME.C" + std::string(2, '\0') + "GAME.H" + std::string(1, '\0') +
                              "UTIL.CPP" + std::string(1, '\0') + "\x05" "GAME.C" + std::string(1, '\0') + "X.OBJ";
    EXPECT_EQ(qcc::binary_project_names(bytes),
              (std::vector<std::string>{"C:\\GAMES\\GAME.C", "UTIL.CPP", "GAME.C", "X.OBJ"}));
}

}  // namespace
