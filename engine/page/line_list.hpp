// The line indices of a text block. Most blocks hold one to four lines, so those are kept in
// the block itself: a dense page has thousands of blocks and one heap list each would cost an
// allocation and a scattered read per block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace tessary {

class LineList {
public:
    using value_type = int;
    using iterator = const int*;
    using const_iterator = const int*;

    LineList() = default;
    LineList(std::initializer_list<int> indices) : LineList(indices.begin(), indices.end()) {}
    template <class Iterator> LineList(Iterator first, Iterator last) {
        for (; first != last; ++first)
            push_back(*first);
    }
    LineList(const LineList& other) : LineList(other.begin(), other.end()) {}
    LineList(LineList&& other) noexcept { take(other); }
    LineList& operator=(const LineList& other) {
        if (this != &other) {
            size_ = 0;
            for (int index : other)
                push_back(index);
        }
        return *this;
    }
    LineList& operator=(LineList&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~LineList() { release(); }

    void push_back(int index) {
        if (size_ == capacity_) grow();
        data()[size_++] = index;
    }

    std::size_t size() const { return static_cast<std::size_t>(size_); }
    bool empty() const { return size_ == 0; }
    const int* begin() const { return data(); }
    const int* end() const { return data() + size_; }
    int front() const { return data()[0]; }
    int operator[](std::size_t i) const { return data()[i]; }

    friend bool operator==(const LineList& a, const LineList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const LineList& a, const std::vector<int>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr int kInline = 4;

    bool onHeap() const { return capacity_ > kInline; }
    int* data() { return onHeap() ? heap_ : inline_; }
    const int* data() const { return onHeap() ? heap_ : inline_; }

    void grow() {
        int capacity = capacity_ * 2;
        int* bigger = new int[static_cast<std::size_t>(capacity)];
        std::copy(begin(), end(), bigger);
        release();
        heap_ = bigger;
        capacity_ = capacity;
    }
    void release() {
        if (onHeap()) delete[] heap_;
        capacity_ = kInline;
    }
    // Takes other's indices and leaves it empty; this list must hold no heap storage.
    void take(LineList& other) {
        size_ = other.size_;
        capacity_ = other.capacity_;
        if (other.onHeap())
            heap_ = other.heap_;
        else
            std::copy(other.inline_, other.inline_ + other.size_, inline_);
        other.size_ = 0;
        other.capacity_ = kInline;
    }

    int size_ = 0;
    int capacity_ = kInline;
    union {
        int inline_[kInline];
        int* heap_;
    };
};

} // namespace tessary
