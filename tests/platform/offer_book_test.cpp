// The clipboard offers' bookkeeping, with stand-in handles that count how often they are let go.
#include "platform/qt/offer_book.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace torvel {
namespace {

struct TOffer {
  int Id;
};

std::multiset<int> released;

struct TRelease {
  void operator()(TOffer* offer) const {
    released.insert(offer->Id);
    delete offer;
  }
};
using TOfferPtr = std::unique_ptr<TOffer, TRelease>;

TEST(OfferBook, KeepsTheSelectionWithItsTypesAndLetsEveryOtherOfferGoOnce) {
  released.clear();
  TOfferBook<TOfferPtr> book;
  auto* first = new TOffer{1};
  auto* second = new TOffer{2};
  book.Introduce(TOfferPtr(first));
  book.Introduce(TOfferPtr(second));
  book.AddType(first, "text/plain");
  book.AddType(second, "image/png");
  book.AddType(second, "image/bmp");
  TOffer stranger{9};
  book.AddType(&stranger, "text/html");  // never introduced: nothing to tell it to

  std::vector<std::string> types{"left over"};
  TOfferPtr chosen = book.Choose(second, types);
  EXPECT_EQ(chosen.get(), second);
  EXPECT_EQ(types, (std::vector<std::string>{"image/png", "image/bmp"}));
  EXPECT_EQ(released, std::multiset<int>{1});
  EXPECT_EQ(book.Waiting(), 0u);

  // The next selection is none: what was introduced meanwhile goes, and so does the old one
  // once its handle is replaced.
  book.Introduce(TOfferPtr(new TOffer{3}));
  chosen = book.Choose(nullptr, types);
  EXPECT_EQ(chosen, nullptr);
  EXPECT_TRUE(types.empty());
  EXPECT_EQ(released, (std::multiset<int>{1, 2, 3}));
}

TEST(OfferBook, ASelectionNeverIntroducedIsTakenWithoutTypes) {
  released.clear();
  TOfferBook<TOfferPtr> book;
  auto* unknown = new TOffer{5};
  std::vector<std::string> types{"stale"};
  TOfferPtr chosen = book.Choose(unknown, types);
  EXPECT_EQ(chosen.get(), unknown);
  EXPECT_TRUE(types.empty());
  chosen.reset();
  EXPECT_EQ(released, std::multiset<int>{5});
}

}  // namespace
}  // namespace torvel
