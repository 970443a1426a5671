/*
 * Turns the pages of a book of cards. Each turn moves both page numbers by two and the card index
 * by one, then swaps the shown card and rewrites its name and description. The three counters are
 * stepped separately, so their starting values must agree.
 */
#include "frontend/manual.hpp"

namespace {
// The characteristics line of each card, by card index: the four colony ants,
// then the meadow's insects and foods, in the book's order.
constexpr const char* kHar[] = {
    "\n \n Speed:1.3 \n HP:--- \n Damage:---",
    "\n \n Speed:0.9 \n HP:5 \n Damage:1  \n Carris:1",
    "\n \n Speed:0.8 \n HP:12 \n Damage:1 ",
    "\n \n Speed:0.8 \n HP:15 \n Damage:1 ",
    "\n \n Speed:1 \n HP:5 \n Damage:1 ",
    "\n \n Food:10 ",
    "\n \n Speed:0.8 \n HP:10 \n Damage:2 ",
    "\n \n Speed:1.5 \n HP:5 \n Damage:1 ",
    "\n \n Food:15 ",
    "\n \n Food:5 ",
    "\n \n Food:10 ",
    "\n \n Speed:0.7 \n HP:10 \n Damage:1 ",  // the defender, at its first level
};

// An index outside the list gives the static empty string, which outlives the call, so returning a
// reference is sound.
const std::string& entry(const std::vector<std::string>& v, int i) {
    static const std::string kNone;
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : kNone;
}
}  // namespace

const char* manual::characteristics(int card) {
    // kHar has twelve entries: cards 0 to 11 get a line, the rest null.
    if (card < 0 || card >= int(std::size(kHar))) return nullptr;
    return kHar[card];
}

void manual::show_card(int index, bool on) {
    if (index >= 0 && size_t(index) < cart.size()) pf::show(cart[size_t(index)], on);
}

void manual::show_texts() {
    pf::set_text(t1, std::to_string(str));
    pf::set_text(t2, std::to_string(str2));
}

void manual::stnpls() {
    if (str >= maxstr) return;
    str += 2;
    str2 += 2;
    show_texts();
    cartn += 1;
    show_card(cartn, true);
    show_card(cartn - 1, false);
    pf::set_text(namtex, entry(nname, cartn));
    // On null, har keeps its earlier text, and that is what the description below ends with.
    if (const char* h = characteristics(cartn)) har = h;
    pf::set_text(opes, entry(op, cartn) + har);
}

void manual::stnmns() {
    // With str2 at 3 the turn leads to 1; at 1 it is refused, so str2 does not go negative.
    if (str2 < 2) return;
    str2 -= 2;
    str -= 2;
    show_texts();
    cartn -= 1;
    show_card(cartn, true);
    show_card(cartn + 1, false);
    if (const char* h = characteristics(cartn)) har = h;
    pf::set_text(namtex, entry(nname, cartn));
    pf::set_text(opes, entry(op, cartn) + har);
}

void manual::open() {
    pf::show(back, false);
    obj().set_active(true);
}

void manual::close() {
    obj().set_active(false);
    pf::show(back, true);
}
