// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RunTable: TSharedPoints, the points of a run's table shared read-only by whoever shows
// them (the run state, the log's tables of it).

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "platform/Points.h"

// An array of points that never changes once made, held by everyone who reads it (the run
// state, the log's tables of it): a new table is a new array, and the old one lives on only
// as long as something still holds it. Reads as a const TD1ArrP; empty when it holds none.
class TSharedPoints {
public:
    TSharedPoints() = default;
    // Takes the points over (their memory stays where it is).
    explicit TSharedPoints(TD1ArrP&& points)
        : points_(points.empty() ? nullptr : std::make_shared<const TD1ArrP>(std::move(points))) {}

    const TD1ArrP& Points() const { return points_ ? *points_ : Empty(); }
    operator const TD1ArrP&() const { return Points(); }
    // Whether both hold the same array (two empty ones do).
    bool SameArray(const TSharedPoints& other) const { return points_ == other.points_; }

    size_t size() const { return Points().size(); }
    bool empty() const { return Points().empty(); }
    const TGraphPoint& operator[](size_t i) const { return (*points_)[i]; }
    const TGraphPoint& front() const { return points_->front(); }
    const TGraphPoint& back() const { return points_->back(); }
    TD1ArrP::const_iterator begin() const { return Points().begin(); }
    TD1ArrP::const_iterator end() const { return Points().end(); }

    // A view of the points that holds a share of them.
    TCurveView View() const { return TCurveView(Points().data(), nullptr, size(), TCurveView::TYSource::Points, points_); }
    // The share of the points that a curve reading them holds.
    const std::shared_ptr<const TD1ArrP>& Share() const { return points_; }

    void clear() { points_.reset(); }
    void swap(TSharedPoints& other) noexcept { points_.swap(other.points_); }

private:
    static const TD1ArrP& Empty() {
        static const TD1ArrP empty;
        return empty;
    }
    std::shared_ptr<const TD1ArrP> points_;
};

// The values s_i of a curve at a table's points, made once and then only read: the series
// of a run, which its approximation curve and its error curve share.
using TSharedValues = std::shared_ptr<const Extended[]>;

// The curve of the values at the table's points, (x_i, s_i) with TYSource::Values or
// (x_i, s_i - y_i) with TYSource::ValuesLessPoints; the view holds both the table and the
// values. Values for fewer points than the table's: the curve has as many points as values.
inline TCurveView TableCurve(const TSharedPoints& table, TSharedValues values, size_t count,
                             TCurveView::TYSource source) {
    struct THeld {
        std::shared_ptr<const TD1ArrP> table;
        TSharedValues values;
    };
    const Extended* data = values.get();
    auto held = std::make_shared<const THeld>(THeld{table.Share(), std::move(values)});
    return TCurveView(table.Points().data(), data, std::min(count, table.size()), source, std::move(held));
}
