# Runs the batcher's name reader over a table of declaration shapes: cmake -P SourceNamesTest.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/SourceNames.cmake)

set(failures 0)
# One case: a source, the names it must yield (sorted, exactly) and its using-directives.
function(expect_names label source expected_names expected_directives)
  quendal_source_names("${source}" names directives)
  list(SORT names)
  set(want ${expected_names})
  list(SORT want)
  if(NOT "${names}" STREQUAL "${want}" OR NOT "${directives}" STREQUAL "${expected_directives}")
    message(SEND_ERROR "${label}:\n  names ${names}, expected ${want}\n  directives ${directives}, expected ${expected_directives}")
  endif()
endfunction()

expect_names("return type on its own line" [=[
static std::vector<int>
helper(int x) {
    return {x};
}
]=] "helper" "")

expect_names("constant named on a continuation line" [=[
const std::map<int, int>
    kTable = {{1, 2}, {3, 4}};
]=] "kTable" "")

expect_names("indented declarations inside the anonymous namespace" [=[
namespace {
    constexpr int kRows = 6;
    int
    rowOf(int cell) { return cell / kRows; }
    struct Cell { int row; int column; };
}  // namespace
]=] "Cell;kRows;rowOf" "")

expect_names("several declarators, broken over lines" [=[
constexpr float kX = std::max(1.0f, 2.0f), kY = 2,
                kZ{3};
int count, total = 0;
]=] "count;kX;kY;kZ;total" "")

expect_names("templates, pointers, references, arrays" [=[
template <typename T, int N = 3>
T clampTo(T value) { return value; }
const char* const kNames[] = {"a", "b"};
Hero& firstHero(std::vector<Hero>& all) { return all[0]; }
std::array<std::pair<int, int>, 2> kPairs{{{1, 2}, {3, 4}}};
]=] "clampTo;firstHero;kNames;kPairs" "")

expect_names("types, enums, macros and a lambda" [=[
#define ROW_HEIGHT 40
# define COLUMN(x) \
    ((x) * 2)
enum class Mode : int { Idle, Busy };
class Panel final : public Base {
  public:
    void draw() override;
    int width_ = 0;
};
const auto byLevel = [](const Hero& a, const Hero& b) { return a.level < b.level; };
]=] "COLUMN;Mode;Panel;ROW_HEIGHT;byLevel" "")

expect_names("members, operators, macros and aliases are not the file's names" [=[
namespace testserver {
Hero::Hero() : Character("hero") {}
void World::save(const std::string& file) const { write(file); }
int World::kLimit = 4;
bool operator==(const Cell& a, const Cell& b) { return a.row == b.row; }
std::ostream& operator<<(std::ostream& out, const Cell& c) { return out; }
using Callback = std::function<void()>;
namespace fs = std::filesystem;
typedef int Count;
static_assert(sizeof(int) == 4);
REGISTER_HANDLERS(shop);
}  // namespace testserver
TEST(CellTest, CompareRows) {
    Cell a{1, 2};
    EXPECT_EQ(a, a);
}
TEST_F(CellFixture, Draws) { int local = 3; }
]=] "" "")

expect_names("comments and literals hide what they hold" [=[
// int fakeFromComment(int x) {
/* struct FakeType {
   }; */
const std::string kBrace = "{ int fakeFromString(); \" }";
const char kQuote = '"';
const char* kJson = R"({"a": [1, 2], "b": "}"})";
int afterAll(int x) { return x; }
]=] "afterAll;kBrace;kJson;kQuote" "")

expect_names("using-directives at namespace scope, not in bodies" [=[
using namespace engine;
namespace {
using namespace std::chrono_literals;
void wait() {
    using namespace testing;
}
}  // namespace
]=] "wait" "engine;std::chrono_literals")

expect_names("attributes and a directive on one line with code" [=[
namespace { [[maybe_unused]] static int hits = 0; using namespace servertest; }
[[nodiscard]] static bool
    isRented(const Hero& hero) noexcept { return hero.rented; }
]=] "hits;isRented" "servertest")
