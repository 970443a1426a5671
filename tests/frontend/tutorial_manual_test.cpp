// The tutorial's pages and the time scale it gives back; the manual's spreads,
// its guards and the characteristics that stay above the last card.
#include <string>

#include "fixture.hpp"
#include "frontend/TECH.hpp"
#include "frontend/manual.hpp"

namespace {

using fe_test::FrontendTest;

// Checks two paged books, the tutorial run by TECH and the manual run by manual, by calling their
// button methods directly and reading the widgets and fields they change. TutorialTest stores
// whether the tutorial was shown before and then runs one frame, in which the component decides
// whether to open. ManualTest builds a book in its SetUp and leaves marker texts in the widgets,
// so a test can tell an untouched page from a rewritten one. Page position is kept in the
// components, so the order of presses inside a test matters.
class TutorialTest : public FrontendTest {
  protected:
    TECH* t = nullptr;
    pf::Object* tt = nullptr;
    pf::Object* page = nullptr;

    // A parameter of each test, since newgame78 must be stored before the component's first frame:
    // 0 makes that frame open the tutorial, 1 keeps it closed.
    void build(int shown_before) {
        pf::store_set("newgame78", shown_before);
        tt = &engine.create("TEACH");
        // Hidden from the start, so that an open tutorial can only be the component's doing.
        tt->set_active(false);
        // Only tt is handed to the component, never this image, so the test relies on the
        // component reaching the picture by itself.
        page = &image("page", tt);
        page->widget->picture = "tutorial_1";
        pf::Object& teach = engine.create("teach");
        t = teach.add<TECH>();
        t->s = {"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4", "tutorial_5"};
        t->tt = tt->ref();
        frames(1);
    }
};

TEST_F(TutorialTest, AnUprightScreenShowsTheUprightPagesWhereThereAreSome) {
    engine.set_screen(412, 915);
    build(0);
    // The two lists go by the same index, and both an empty entry and a missing one fall back to
    // the ordinary page: index 1 is empty and index 2 is past the end.
    t->st = {"upright_1", ""};  // none drawn for the second page, nor past it
    // The first frame already ran with no upright pages, so the shown picture must be chosen
    // again.
    t->refit();
    EXPECT_EQ(page->widget->picture, "upright_1");
    const char* pages[] = {"tutorial_2", "tutorial_3"};
    for (const char* want : pages) {
        t->next();
        EXPECT_EQ(page->widget->picture, want);
    }
    t->prev();
    t->prev();
    EXPECT_EQ(page->widget->picture, "upright_1");
    engine.set_screen(915, 412);
    // Called by hand after the change of screen; it swaps the picture and keeps the page, still
    // the first one.
    t->refit();
    EXPECT_EQ(page->widget->picture, "tutorial_1");
}

TEST_F(TutorialTest, FirstGameOpensItAndMarksItShown) {
    build(0);
    EXPECT_TRUE(tt->active_self());
    EXPECT_EQ(pf::store_int("newgame78"), 1);
}

TEST_F(TutorialTest, AlreadyShownStaysClosed) {
    build(1);
    EXPECT_FALSE(tt->active_self());
}

TEST_F(TutorialTest, FifthPressClosesAndTheCountRestarts) {
    build(0);
    const char* pages[] = {"tutorial_2", "tutorial_3", "tutorial_4", "tutorial_5"};
    for (const char* p : pages) {
        t->next();
        EXPECT_TRUE(tt->active_self());
        EXPECT_EQ(page->widget->picture, p);
    }
    // With five pages, four presses reach the last one and the fifth closes. The count and the
    // picture are put back at that moment, so the next opening starts on the first page.
    t->next();
    EXPECT_FALSE(tt->active_self());
    EXPECT_EQ(t->col, 0);
    EXPECT_EQ(page->widget->picture, "tutorial_1");

    t->openteach();
    EXPECT_TRUE(tt->active_self());
    EXPECT_EQ(page->widget->picture, "tutorial_1");
    t->next();
    EXPECT_EQ(page->widget->picture, "tutorial_2");
}

TEST_F(TutorialTest, BackStepsToThePreviousPageAndCloseWorksFromAnyPage) {
    build(0);
    t->prev();  // nothing before the first page
    EXPECT_EQ(t->col, 0);
    EXPECT_EQ(page->widget->picture, "tutorial_1");
    t->next();
    t->next();
    t->prev();
    EXPECT_EQ(t->col, 1);
    EXPECT_EQ(page->widget->picture, "tutorial_2");
    pf::set_timescale(1.5f);
    // Closing from the second page must reset the count just as running through all pages does;
    // otherwise the press after reopening would show tutorial_3.
    t->close();
    EXPECT_FALSE(tt->active_self());
    EXPECT_EQ(t->col, 0);
    EXPECT_EQ(page->widget->picture, "tutorial_1");
    t->openteach();
    t->next();
    EXPECT_EQ(page->widget->picture, "tutorial_2");
}

TEST_F(TutorialTest, ClosingGivesBackTheTimeScaleItFound) {
    // Already shown, so the first frame does not open it and each case makes its own opening.
    build(1);
    struct Case {
        const char* what;
        float at_open, meanwhile, want;
    };
    // The scale found at opening is the one given back, whatever was set meanwhile, except that a
    // 0 set meanwhile wins: 3 then 1.5 gives 3, but 3 then 0 gives 0.
    const Case cases[] = {
        {"a paused game stays paused", 0, 1.5f, 0},
        {"normal speed comes back", 1.5f, 3, 1.5f},
        {"fast speed comes back", 3, 1.5f, 3},
        // The window lost its focus while the page was open: the pause holds.
        {"a pause while it was open holds", 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::set_timescale(c.at_open);
        t->openteach();
        pf::set_timescale(c.meanwhile);
        // One press per page is exactly enough to close it, and it leaves the count at 0, so the
        // next case needs no reset.
        for (int k = 0; k < TECH::kPages; ++k) t->next();
        EXPECT_FALSE(tt->active_self());
        EXPECT_FLOAT_EQ(pf::timescale(), c.want);
    }
}

// A book of thirteen cards, one more than the characteristics table, so the
// last spread shows a card beyond it.
class ManualTest : public FrontendTest {
  protected:
    manual* m = nullptr;
    std::vector<pf::Object*> cards;
    pf::Object *t1, *t2, *name, *words;

    void SetUp() override {
        FrontendTest::SetUp();
        pf::Object& book = engine.create("book");
        m = book.add<manual>();
        // cart, nname and op are parallel lists read with one card number, so they must grow
        // together. Only card 0 starts active, in step with cartn = 0 below.
        for (int i = 0; i < 13; ++i) {
            cards.push_back(&engine.create("card " + std::to_string(i), {}, &book));
            cards.back()->set_active(i == 0);
            m->cart.push_back(cards.back()->ref());
            m->nname.push_back("name " + std::to_string(i));
            m->op.push_back("words " + std::to_string(i));
        }
        t1 = &text("t1");
        t2 = &text("t2");
        name = &text("namtex");
        words = &text("opes");
        // Text the component would never write, which lets the guard test prove that a refused
        // turn rewrites nothing.
        for (pf::Object* o : {t1, t2, name, words}) o->widget->text = "as the scene has it";
        m->t1 = t1->ref();
        m->t2 = t2->ref();
        m->namtex = name->ref();
        m->opes = words->ref();
        m->str = 0;
        m->str2 = 1;
        // A spread covers two pages and one card, so the card number is str / 2; thirteen cards
        // put the last spread at 2 * 12 = 24.
        m->maxstr = 24;
        m->cartn = 0;
        frames(1);
    }
    // Counting all of them, together with a check of the expected card, proves that the previous
    // card was hidden.
    int shown_cards() const {
        int n = 0;
        for (pf::Object* c : cards) n += c->active_self() ? 1 : 0;
        return n;
    }
};

TEST_F(ManualTest, NextAndPreviousTurnOneSpreadAndOneCard) {
    m->stnpls();
    EXPECT_EQ(m->str, 2);
    EXPECT_EQ(m->str2, 3);
    EXPECT_EQ(t1->widget->text, "2");
    EXPECT_EQ(t2->widget->text, "3");
    EXPECT_EQ(m->cartn, 1);
    EXPECT_TRUE(cards[1]->active_self());
    EXPECT_EQ(shown_cards(), 1);
    EXPECT_EQ(name->widget->text, "name 1");
    // The card's own words and its characteristics are joined with nothing between them; the line
    // breaks belong to the characteristics.
    EXPECT_EQ(words->widget->text, "words 1\n \n Speed:0.9 \n HP:5 \n Damage:1  \n Carris:1");

    m->stnmns();
    EXPECT_EQ(m->cartn, 0);
    EXPECT_EQ(t1->widget->text, "0");
    EXPECT_EQ(t2->widget->text, "1");
    EXPECT_TRUE(cards[0]->active_self());
    EXPECT_EQ(shown_cards(), 1);
    EXPECT_EQ(words->widget->text, "words 0\n \n Speed:1.3 \n HP:--- \n Damage:---");
}

TEST_F(ManualTest, GuardsOnTheFirstAndLastSpreadChangeNothing) {
    m->stnmns();  // first spread: str2 = 1 < 2
    EXPECT_EQ(m->str, 0);
    EXPECT_EQ(m->cartn, 0);
    for (pf::Object* o : {t1, t2, name, words}) EXPECT_EQ(o->widget->text, "as the scene has it");

    for (int k = 0; k < 12; ++k) m->stnpls();
    // Stops the test if the twelve turns did not reach the last spread, since the refusal checked
    // next would then prove nothing.
    ASSERT_EQ(m->str, 24);
    std::string before = words->widget->text;
    m->stnpls();  // last spread: str = maxstr
    EXPECT_EQ(m->str, 24);
    EXPECT_EQ(m->cartn, 12);
    EXPECT_EQ(words->widget->text, before);
    EXPECT_EQ(t1->widget->text, "24");
    EXPECT_EQ(shown_cards(), 1);
}

// The defender's card (11) has its own line; a card beyond the table keeps it.
TEST_F(ManualTest, CardBeyondTheTableKeepsTheLastCharacteristics) {
    const std::string defender = "\n \n Speed:0.7 \n HP:10 \n Damage:1 ";
    for (int k = 0; k < 11; ++k) m->stnpls();
    ASSERT_EQ(m->cartn, 11);
    EXPECT_EQ(m->har, defender);
    m->stnpls();
    EXPECT_EQ(m->cartn, 12);
    EXPECT_EQ(name->widget->text, "name 12");
    // Card 12 has no entry, so har is not overwritten and still holds the text of card 11, which
    // is then added to the new card's words.
    EXPECT_EQ(m->har, defender);
    EXPECT_EQ(words->widget->text, "words 12" + defender);
    // Back down to 10 and its own line again.
    m->stnmns();
    // The first turn back only reaches card 11; the second reaches card 10, whose own entry
    // replaces the kept one.
    m->stnmns();
    EXPECT_EQ(words->widget->text, "words 10\n \n Food:10 ");
}

TEST_F(ManualTest, CharacteristicsTableIsExact) {
    const char* want[] = {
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
        "\n \n Speed:0.7 \n HP:10 \n Damage:1 ",  // the defender's: the level table's first row
    };
    // The strings are compared by content, spaces included, because they go to the page as they
    // are. Numbers outside 0 to 11, on either side, give a null pointer.
    for (int i = 0; i <= 11; ++i) EXPECT_STREQ(manual::characteristics(i), want[i]) << i;
    EXPECT_EQ(manual::characteristics(12), nullptr);
    EXPECT_EQ(manual::characteristics(-1), nullptr);
}

TEST_F(ManualTest, CloseHidesTheBookAndShowsTheWayBack) {
    pf::Object& back = engine.create("back");
    back.set_active(false);
    m->back = back.ref();
    m->close();
    // Closing hides the object that holds the component, and the cards with it, as they are its
    // children.
    EXPECT_FALSE(m->obj().active_self());
    EXPECT_TRUE(back.active_self());
}

}  // namespace
