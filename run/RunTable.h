// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RunTable: TSharedPoints, the points of a run's table shared read-only by whoever shows
// them (the run state, the log's tables of it).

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

    void clear() { points_.reset(); }
    void swap(TSharedPoints& other) noexcept { points_.swap(other.points_); }

private:
    static const TD1ArrP& Empty() {
        static const TD1ArrP empty;
        return empty;
    }
    std::shared_ptr<const TD1ArrP> points_;
};
