/*
 * Builds the mission columns from the raw rows and answers the rules that combine several columns.
 * The row functions index the arrays unchecked, so a row must be within 0 to kMissionCount - 1.
 */
#include "state/LevelSelectionTable.h"

#include <cstddef>
#include <utility>

namespace {
// A column of exactly N values: a row left out or one too many stops the build here, where a
// plain array would have been zero-filled.
template <class To, std::size_t N, class From, std::size_t M>
std::array<To, N> Exactly(const From (&values)[M]) {
  static_assert(M == N, "a mission table column needs exactly one value per mission");
  // The index pack expands to one conversion per value, which is how the text columns turn from C
  // strings into std::string.
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<To, N>{To(values[I])...};
  }
  (std::make_index_sequence<N>{});
}

namespace rows = MissionTableRows;
using T = LevelSelectionTable;
constexpr std::size_t kRows = T::kMissionCount;
}  // namespace

const T::Column<std::string> T::missionObjectives =
    Exactly<std::string, kRows>(rows::missionObjectives);
// The two completion-time columns carry one extra entry, 26 values for 25 missions, hence kRows +
// 1.
const std::array<int, T::kMissionCount + 1> T::minutesToKill =
    Exactly<int, kRows + 1>(rows::minutesToKill);
const std::array<int, T::kMissionCount + 1> T::secondsToKill =
    Exactly<int, kRows + 1>(rows::secondsToKill);
const T::Column<int> T::normalKill = Exactly<int, kRows>(rows::normalKill);
const T::Column<int> T::headshotKill = Exactly<int, kRows>(rows::headshotKill);
const T::Column<int> T::headshotRowKill = Exactly<int, kRows>(rows::headshotRowKill);
const T::Column<int> T::jumpKill = Exactly<int, kRows>(rows::jumpKill);
const T::Column<int> T::timeMinutes = Exactly<int, kRows>(rows::timeMinutes);
const T::Column<int> T::timeSeconds = Exactly<int, kRows>(rows::timeSeconds);
const T::Column<int> T::missionPrice = Exactly<int, kRows>(rows::missionPrice);

namespace {
const auto requiredRifle = Exactly<std::string, kRows>(rows::requiredRifle);
}  // namespace

int LevelSelectionTable::KillsRequired(int row) {
  // The order matters only if a row fills several columns. Row 5 has 0 normal kills and 2
  // headshots, so it gives 2.
  for (int v : {normalKill[row], headshotKill[row], headshotRowKill[row], jumpKill[row]})
    if (v > 0) return v;
  return jumpKill[row];
}

bool LevelSelectionTable::MissesCompletionTime(int row, int secondsLeft) {
  if (minutesToKill[row] + secondsToKill[row] <= 0) return false;
  // Row 10 has a limit of 120 seconds and a completion time of 90: 30 seconds left still passes,
  // 29 fails.
  return secondsLeft < TimeLimitSeconds(row) - (minutesToKill[row] * 60 + secondsToKill[row]);
}

int LevelSelectionTable::BindingCompletionSeconds(int row) {
  if (minutesToKill[row] + secondsToKill[row] <= 0) return 0;
  const int within = minutesToKill[row] * 60 + secondsToKill[row];
  // Row 10 gives 90, being under 120. Row 13 allows 165 seconds against a limit of 150, so the
  // clock runs out first and the result is 0.
  return within < TimeLimitSeconds(row) ? within : 0;
}

std::string LevelSelectionTable::RequiredRifle(int row) {
  return requiredRifle[row];
}
