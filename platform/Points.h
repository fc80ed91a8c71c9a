// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points a graph plots and a run tabulates, TGraphPoint, the arrays of them, and the
// view TCurveView through which a graph, a report or a file reads a curve without a copy:
// the table, the approximation and the error curve of a run share the table's x.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Extended.h"

struct TGraphPoint {
    Extended X = 0;
    Extended Y = 0;
};

using TGraphArr = std::vector<TGraphPoint>;  // a table, an approximation or an error curve
using TD1ArrP = std::vector<TGraphPoint>;

// The ranges of a curve's coordinates as a graph takes them: each coordinate beyond +-1e4000,
// infinite or not a number counts as that limit (with the sign of the value; not a number as
// negative), and the ranges say whether any did. Taken point by point in order, or joined
// from the ranges of consecutive parts in order, they are those of one pass from the front
// (of equal values, such as 0 and -0, the first).
struct TCurveRanges {
    static constexpr Extended kLimit = 1e4000L;
    bool Empty = true;
    bool XLimited = false, YLimited = false;
    Extended XMin = 0, XMax = 0, YMin = 0, YMax = 0;

    // A coordinate as a graph takes it; true when it was beyond the limit.
    static bool Limited(Extended& v) {
        // One unit in the last place above the Extended nearest to 1e4000, so that value passes.
        static const Extended test = std::nextafter(kLimit, HUGE_VALL);
        if (std::fabs(v) <= test) return false;
        v = v > 0 ? kLimit : -kLimit;
        return true;
    }
    void Take(Extended x, Extended y) {
        if (Limited(x)) XLimited = true;
        if (Limited(y)) YLimited = true;
        if (Empty) {
            Empty = false;
            XMin = XMax = x;
            YMin = YMax = y;
            return;
        }
        if (XMin > x) XMin = x;
        if (XMax < x) XMax = x;
        if (YMin > y) YMin = y;
        if (YMax < y) YMax = y;
    }
    void Join(const TCurveRanges& other) {
        if (other.Empty) return;
        if (Empty) {
            *this = other;
            return;
        }
        XLimited = XLimited || other.XLimited;
        YLimited = YLimited || other.YLimited;
        if (XMin > other.XMin) XMin = other.XMin;
        if (XMax < other.XMax) XMax = other.XMax;
        if (YMin > other.YMin) YMin = other.YMin;
        if (YMax < other.YMax) YMax = other.YMax;
    }
};

// The points of a curve, read only: x_i from an array of points, and y_i from the same
// points, from an array of values of the curve's own, or as such a value less the points'
// own y (the error of an approximation against its table, formed where it is read, in the
// one operation it always was). A view may hold a share of the arrays it reads, so that
// whoever keeps the view keeps them, and those arrays no longer change; a view without one
// reads arrays that must outlive it.
class TCurveView {
public:
    enum class TYSource : uint8_t {
        Points,            // y_i = points[i].Y
        Values,            // y_i = values[i]
        ValuesLessPoints,  // y_i = values[i] - points[i].Y
    };

    TCurveView() = default;
    // Every point of an array of points (which must outlive the view).
    TCurveView(const TGraphArr& points) : points_(points.data()), count_(points.size()) {}
    TCurveView(TGraphArr&&) = delete;  // a view of a temporary would outlive it
    TCurveView(const TGraphPoint* points, const Extended* values, size_t count, TYSource source,
               std::shared_ptr<const void> keep)
        : points_(points), values_(values), count_(count), source_(source), keep_(std::move(keep)) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Extended X(size_t i) const { return points_[i].X; }
    Extended Y(size_t i) const {
        switch (source_) {
        case TYSource::Values: return values_[i];
        case TYSource::ValuesLessPoints: return values_[i] - points_[i].Y;
        case TYSource::Points: break;
        }
        return points_[i].Y;
    }
    TGraphPoint operator[](size_t i) const { return {X(i), Y(i)}; }
    // The points in order (each read as it is reached).
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TGraphPoint;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TGraphPoint;
        const_iterator() = default;
        const_iterator(const TCurveView* view, size_t i) : view_(view), i_(i) {}
        TGraphPoint operator*() const { return (*view_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

    private:
        const TCurveView* view_ = nullptr;
        size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }
    TGraphPoint front() const { return (*this)[0]; }
    TGraphPoint back() const { return (*this)[count_ - 1]; }

    // What the view reads, for the curve's own values: its x and its values (null for a
    // curve of the points' own y).
    const TGraphPoint* PointsData() const { return points_; }
    const Extended* ValuesData() const { return values_; }
    TYSource Source() const { return source_; }
    // Whether the view holds a share of what it reads, and that share (to watch whether the
    // arrays are still there without keeping them).
    bool Holds() const { return keep_ != nullptr; }
    std::weak_ptr<const void> Share() const { return keep_; }
    // The same view without its share.
    TCurveView Unheld() const { return TCurveView(points_, values_, count_, source_, nullptr); }
    // The ranges of its points, when whoever made the view found them on the way (a graph
    // then takes them instead of reading every point again), and the same view with them.
    const std::optional<TCurveRanges>& Ranges() const { return ranges_; }
    TCurveView WithRanges(const TCurveRanges& ranges) const {
        TCurveView view = *this;
        view.ranges_ = ranges;
        return view;
    }
    // The same points read the same way (whatever share of them either holds).
    bool operator==(const TCurveView& other) const {
        return points_ == other.points_ && values_ == other.values_ && count_ == other.count_ &&
               source_ == other.source_;
    }

private:
    const TGraphPoint* points_ = nullptr;
    const Extended* values_ = nullptr;
    size_t count_ = 0;
    TYSource source_ = TYSource::Points;
    std::shared_ptr<const void> keep_;
    std::optional<TCurveRanges> ranges_;
};
