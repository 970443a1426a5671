/*
 * Wraps text and measures the result through whatever metrics object the caller passes in,
 * including the per-character estimate defined here. wrap_text yields the lines; measure_text
 * wraps, then takes the widest line and the summed line heights; fits_box compares that block with
 * a box. Give fits_box the same px and bold the block was measured with, since it asks for the
 * line height again.
 */
#include "platform/text_measure.hpp"

#include <algorithm>

namespace pf {

namespace {

class Estimate : public TextMeasure {
  public:
    float width(std::string_view line, int px, bool bold) override {
        // Characters, not bytes: UTF-8 continuation bytes add no width.
        size_t chars = 0;
        for (unsigned char c : line) chars += (c & 0xc0) != 0x80;
        return float(chars) * float(px) * (bold ? 0.68f : 0.62f);
    }
    float line_height(int px, bool) override { return float(px) * 1.17f; }
};

}  // namespace

std::unique_ptr<TextMeasure> estimated_text_measure() {
    return std::make_unique<Estimate>();
}

std::vector<std::string> wrap_text(TextMeasure& m, std::string_view s, int px, bool bold,
                                   float max_width) {
    std::vector<std::string> out;
    size_t start = 0;
    // One pass per paragraph. Empty text still yields one empty line, and a final '\n' adds an
    // empty line after it.
    while (true) {
        size_t nl = s.find('\n', start);
        std::string_view para = s.substr(start, nl == std::string_view::npos ? s.npos : nl - start);
        if (max_width <= 0 || m.width(para, px, bold) <= max_width) {
            out.emplace_back(para);
        } else {
            // Greedy: as many words as fit on each line; the blanks the text
            // holds between words stay as written.
            std::string cur;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string_view::npos) sp = para.size();
                std::string_view word = para.substr(i, sp - i);
                std::string trial = cur.empty() ? std::string(word) : cur + " " + std::string(word);
                // The first word of a line is taken whatever its width, so progress never stalls
                // on a long one. With the estimate at 10 px and max_width 40, "aa bbb" (37.2)
                // fits, adding " cc" (55.8) does not, and "cc" starts the next line.
                if (!cur.empty() && !word.empty() && m.width(trial, px, bold) > max_width) {
                    out.push_back(cur);
                    cur = std::string(word);
                } else {
                    cur = std::move(trial);
                }
                i = sp + 1;
            }
            out.push_back(cur);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

TextBlock measure_text(TextMeasure& m, std::string_view s, int px, bool bold, float max_width) {
    TextBlock b;
    b.lines = wrap_text(m, s, px, bold, max_width);
    for (const std::string& l : b.lines) b.width = std::max(b.width, m.width(l, px, bold));
    b.height = m.line_height(px, bold) * float(b.lines.size());
    return b;
}

bool fits_box(TextMeasure& m, const TextBlock& b, int px, bool bold, float box_w, float box_h) {
    const float lh = m.line_height(px, bold);
    // The slack grows with the text: a 20 px line height allows 5 px below the box, while the
    // width gets a fixed 1 px.
    return b.width <= box_w + 1 && b.height <= box_h + lh * 0.25f;
}

}  // namespace pf
