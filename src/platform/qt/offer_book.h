#pragma once

#include <string>
#include <utility>
#include <vector>

namespace torvel {

// The clipboard offers a compositor introduces, each with the types it has told so far, until
// one of them becomes the selection. Offer is an owning handle (a unique_ptr): an offer that
// is not chosen is let go of with its handle.
template <typename Offer>
class TOfferBook {
 public:
  using TRaw = typename Offer::pointer;

  void Introduce(Offer offer) { introduced_.emplace_back(std::move(offer), TTypes{}); }

  // A type told for an offer introduced before; others are ignored.
  void AddType(TRaw offer, const char* type) {
    for (auto& [introduced, types] : introduced_) {
      if (introduced.get() == offer) {
        types.emplace_back(type);
      }
    }
  }

  // Hands over the offer that became the selection, with its types, and lets all others go.
  // An offer never introduced is taken as it is, without types; none gives null.
  Offer Choose(TRaw offer, std::vector<std::string>& types) {
    Offer chosen;
    types.clear();
    for (auto& [introduced, told] : introduced_) {
      if (offer != nullptr && introduced.get() == offer) {
        chosen = std::move(introduced);
        types = std::move(told);
      }
    }
    introduced_.clear();
    if (!chosen && offer != nullptr) {
      chosen.reset(offer);
    }
    return chosen;
  }

  size_t Waiting() const { return introduced_.size(); }

 private:
  using TTypes = std::vector<std::string>;
  std::vector<std::pair<Offer, TTypes>> introduced_;
};

}  // namespace torvel
