// The column names of peak-table headers (2theta, d-spacing, Intensity, FWHM, ...) and the columns they pick.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/position_units.h"

namespace kavri::input {

enum class ColumnRole { position, intensity, other };

struct ColumnName {
  ColumnRole role = ColumnRole::other;
  std::optional<GivenUnit> unit;  // a position column's unit, when its name says it
};

// What a header field names, or nullopt when it is no known column name.
// Case, blanks, dashes, underscores and a unit in brackets do not count:
// "2-Theta (deg)", "2θ", "TwoTheta" and "2theta_obs" all name 2θ.
std::optional<ColumnName> columnNamed(std::string_view field);

// Whether the fields are a header: the first is no number, and every field
// is a known column name or one of them names a position ("I measured at
// 300 K" is a title, not a header).
bool isHeader(const std::vector<std::string>& fields);

struct ColumnChoice {
  int position = 0;               // column index, from 0
  std::optional<GivenUnit> unit;  // when the header names it
  int intensity = -1;             // -1: no intensity column
  std::string note;               // how the choice was made, when it was not plain
};

// The position column is the one of the wanted unit (--unit), else the first
// that names an angle, then d, Q, 1/d², sin²θ, else the first named a
// position of no stated unit, else the first column. nullopt with `error`
// set when no column can be the position.
std::optional<ColumnChoice> chooseColumns(const std::vector<std::string>& header, std::optional<GivenUnit> wanted,
                                          std::string& error);

}  // namespace kavri::input
