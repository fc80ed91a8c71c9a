// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points a graph plots and a run tabulates, TGraphPoint, the arrays of them, and the
// view TCurveView through which a graph, a report or a file reads a curve without a copy:
// the table, the approximation and the error curve of a run share the table's x.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/Extended.h"

struct TGraphPoint {
    Extended X = 0;
    Extended Y = 0;
};

using TGraphArr = std::vector<TGraphPoint>;  // a table, an approximation or an error curve
using TD1ArrP = std::vector<TGraphPoint>;

// The points of a curve, read only: x_i from an array of points, and y_i from the same
// points, from an array of values of the curve's own, or as such a value less the points'
// own y (the error of an approximation against its table, formed where it is read, in the
// one operation it always was). A view may hold a share of the arrays it reads, so that
// whoever keeps the view keeps them; a view without one reads arrays that must outlive it.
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
    // Whether the view holds a share of what it reads.
    bool Holds() const { return keep_ != nullptr; }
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
};
