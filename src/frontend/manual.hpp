// The manual: a book of cards, one per spread of two page numbers, for the
// ants, insects and foods of the meadow, each with a name, a few words and a
// line of characteristics. The next and previous buttons turn the spreads.
#pragma once

#include <string>
#include <vector>

#include "platform/api.hpp"

struct manual : pf::Script<manual> {
    static constexpr const char* kType = "manual";

    int str = 0;                     // left page number of the spread shown
    int str2 = 1;                    // right page number
    int maxstr = 0;                  // highest left page number from which next still turns
    int cartn = 0;                   // index of the card shown
    pf::Ref t1, t2;                  // texts showing str and str2
    pf::Ref namtex;                  // text: card name
    pf::Ref opes;                    // text: card description and characteristics
    std::vector<pf::Ref> cart;       // the cards; only the one at cartn is shown
    std::vector<std::string> nname;  // card names, by card index
    std::vector<std::string> op;     // card descriptions, by card index
    std::string har;                 // characteristics of the card shown
    pf::Ref back;                    // shown once the book is closed (leads back to the menu)

    void fields(pf::FieldVisitor& v) override {
        v("str", str);
        v("str2", str2);
        v("maxstr", maxstr);
        v("cartn", cartn);
        v("t1", t1);
        v("t2", t2);
        v("namtex", namtex);
        v("opes", opes);
        v("cart", cart);
        v("nname", nname);
        v("op", op);
        v("har", har);
        v("back", back);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("stnpls", [this] { stnpls(); });
        h("stnmns", [this] { stnmns(); });
        h("close", [this] { close(); });
        h("open", [this] { open(); });
    }

    void stnpls();  // next spread
    void stnmns();  // previous spread
    void close();   // closes the book
    void open();    // opens it again (over the paused game), in the place of `back`

    /// The characteristics line of a card, or null above the last card that has one.
    static const char* characteristics(int card);

  private:
    void show_card(int index, bool on);
    void show_texts();
};
