// The current transformation matrix as a content stream's q, Q and cm change it, for the walks
// that consume operators one at a time. No PDF library here.
#pragma once

#include <array>
#include <vector>

#include "pdf/content.hpp"

namespace tessary::pdf {

class CtmStack {
public:
    using Matrix = std::array<double, 6>; // a, b, c, d, e, f

    // Follows q, Q and cm (a Q with nothing saved returns to the identity; a cm with fewer than
    // six operands is ignored); false for every other operator, which is left to the caller.
    bool follow(const Operation& operation) {
        switch (operation.op) {
        case Op::Save:
            saved_.push_back(m_);
            return true;
        case Op::Restore:
            if (saved_.empty()) {
                m_ = kIdentity;
            } else {
                m_ = saved_.back();
                saved_.pop_back();
            }
            return true;
        case Op::Transform: {
            const std::vector<double>& t = operation.args;
            if (t.size() < 6) return true;
            const Matrix m = m_;
            m_ = {t[0] * m[0] + t[1] * m[2],        t[0] * m[1] + t[1] * m[3],
                  t[2] * m[0] + t[3] * m[2],        t[2] * m[1] + t[3] * m[3],
                  t[4] * m[0] + t[5] * m[2] + m[4], t[4] * m[1] + t[5] * m[3] + m[5]};
            return true;
        }
        default:
            return false;
        }
    }

    const Matrix& current() const { return m_; }

private:
    static constexpr Matrix kIdentity{1, 0, 0, 1, 0, 0};
    Matrix m_ = kIdentity;
    std::vector<Matrix> saved_;
};

} // namespace tessary::pdf
