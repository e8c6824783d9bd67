/*
 * Follows the desktop's clipboard over a Wayland connection of its own through the wlr
 * data-control protocol. Connect opens the display, and Bind binds the first seat and data-control
 * manager the registry announces, then asks for a data device on that seat. The free functions
 * below are the protocol's C listeners and pass each event back to the object through its data
 * pointer. Offers are kept in offers_ as their types arrive; a selection event chooses one, fills
 * types_ and raises serial_. Events are taken in only during roundtrips, so Refresh must run
 * before Serial and Types are read. ProbeCompositor stands apart: a short connection that only
 * notes which globals exist.
 */
#include "platform/qt/wayland_selection.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "data-control-client-protocol.h"

namespace torvel {
namespace {

TWaylandSelection* Self(void* data) {
  return static_cast<TWaylandSelection*>(data);
}

void OnOffer(void* data, zwlr_data_control_offer_v1* offer, const char* type) {
  Self(data)->TypeOffered(offer, type);
}
// The listener tables list their handlers in the order of the protocol's events.
const zwlr_data_control_offer_v1_listener kOfferListener = {OnOffer};

void OnDataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  Self(data)->OfferIntroduced(offer);
}
void OnSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  Self(data)->SelectionChanged(offer);
}
void OnFinished(void* data, zwlr_data_control_device_v1*) {
  Self(data)->DeviceFinished();
}
const zwlr_data_control_device_v1_listener kDeviceListener = {OnDataOffer, OnSelection, OnFinished};

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t) {
  Self(data)->GlobalAnnounced(name, interface);
}
// A removed global is ignored; bound handles stay as they are.
void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemoved};

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  // Here the data pointer is the caller's TCompositorTraits, not a TWaylandSelection.
  auto* traits = static_cast<TCompositorTraits*>(data);
  if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
    traits->DataControl = true;
  } else if (std::strcmp(interface, "gtk_shell1") == 0) {
    traits->XWaylandGetsPictures = true;
  }
}
const wl_registry_listener kNoteListener = {NoteGlobal, OnGlobalRemoved};

// Without a non-empty WAYLAND_DISPLAY no connection is tried.
bool InWaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display != nullptr && *display != '\0';
}

}  // namespace

void TWaylandDeleter::operator()(wl_display* display) const {
  wl_display_disconnect(display);
}
void TWaylandDeleter::operator()(wl_registry* registry) const {
  wl_registry_destroy(registry);
}
void TWaylandDeleter::operator()(wl_seat* seat) const {
  wl_seat_destroy(seat);
}
void TWaylandDeleter::operator()(zwlr_data_control_manager_v1* manager) const {
  zwlr_data_control_manager_v1_destroy(manager);
}
void TWaylandDeleter::operator()(zwlr_data_control_device_v1* device) const {
  zwlr_data_control_device_v1_destroy(device);
}
void TWaylandDeleter::operator()(zwlr_data_control_offer_v1* offer) const {
  zwlr_data_control_offer_v1_destroy(offer);
}

TCompositorTraits TWaylandSelection::ProbeCompositor() {
  TCompositorTraits traits;
  // Both handles are let go of on return, the registry before the display, as their declaration
  // order gives.
  TWaylandPtr<wl_display> display(InWaylandSession() ? wl_display_connect(nullptr) : nullptr);
  if (!display) {
    return traits;
  }
  TWaylandPtr<wl_registry> registry(wl_display_get_registry(display.get()));
  wl_registry_add_listener(registry.get(), &kNoteListener, &traits);
  // One roundtrip is enough for the registry to announce its globals into traits.
  wl_display_roundtrip(display.get());
  return traits;
}

std::unique_ptr<TWaylandSelection> TWaylandSelection::Connect() {
  if (!InWaylandSession()) {
    return nullptr;
  }
  TWaylandPtr<wl_display> display(wl_display_connect(nullptr));
  if (!display) {
    return nullptr;
  }
  // The constructor is private, hence new rather than make_unique.
  std::unique_ptr<TWaylandSelection> selection(new TWaylandSelection);
  if (!selection->Bind(std::move(display))) {
    return nullptr;  // its handles let the connection go
  }
  return selection;
}

bool TWaylandSelection::Bind(TWaylandPtr<wl_display> display) {
  display_ = std::move(display);
  registry_.reset(wl_display_get_registry(display_.get()));
  wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
  // This roundtrip runs GlobalAnnounced for each global, and both a seat and a manager are needed
  // to go on.
  if (wl_display_roundtrip(display_.get()) < 0 || !seat_ || !manager_) {
    return false;
  }
  device_.reset(zwlr_data_control_manager_v1_get_data_device(manager_.get(), seat_.get()));
  zwlr_data_control_device_v1_add_listener(device_.get(), &kDeviceListener, this);
  return wl_display_roundtrip(display_.get()) >= 0;  // brings the present selection
}

void TWaylandSelection::GlobalAnnounced(uint32_t name, const char* interface) {
  // Only the first seat and the first manager are bound, at version 1.
  if (!seat_ && std::strcmp(interface, wl_seat_interface.name) == 0) {
    seat_.reset(
        static_cast<wl_seat*>(wl_registry_bind(registry_.get(), name, &wl_seat_interface, 1)));
  } else if (!manager_ &&
             std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
    manager_.reset(static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(registry_.get(), name, &zwlr_data_control_manager_v1_interface, 1)));
  }
}

void TWaylandSelection::OfferIntroduced(zwlr_data_control_offer_v1* offer) {
  // The listener goes on at once so that the types sent next reach TypeOffered; offers_ then owns
  // the offer.
  zwlr_data_control_offer_v1_add_listener(offer, &kOfferListener, this);
  offers_.Introduce(TWaylandPtr<zwlr_data_control_offer_v1>(offer));
}

void TWaylandSelection::TypeOffered(zwlr_data_control_offer_v1* offer, const char* type) {
  offers_.AddType(offer, type);
}

// The previous selection is let go; of the offers introduced only the new selection is kept.
void TWaylandSelection::SelectionChanged(zwlr_data_control_offer_v1* offer) {
  // serial_ rises on every selection event, an empty one included, so readers also notice the
  // clipboard being emptied.
  selection_ = offers_.Choose(offer, types_);
  ++serial_;
}

void TWaylandSelection::DeviceFinished() {
  // A finished device counts as an empty clipboard; once it is gone, Refresh returns false.
  SelectionChanged(nullptr);
  device_.reset();
}

bool TWaylandSelection::Refresh() {
  // The roundtrip runs any pending events, so selection changes land here.
  return device_ && wl_display_roundtrip(display_.get()) >= 0;
}

std::vector<uint8_t> TWaylandSelection::Read(const std::string& type, int timeoutMs,
                                             size_t maxBytes) {
  std::vector<uint8_t> data;
  int fds[2];
  // O_CLOEXEC keeps programs started by this one from holding the pipe open.
  if (!selection_ || pipe2(fds, O_CLOEXEC) != 0) {
    return data;
  }
  zwlr_data_control_offer_v1_receive(selection_.get(), type.c_str(), fds[1]);
  // The request is flushed so that it reaches the sender, and our write end is closed so the read
  // sees end of file once the sender closes its own.
  wl_display_flush(display_.get());
  close(fds[1]);
  // One limit for the whole read, however the sender cuts its data into pieces.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  uint8_t buffer[65536];
  for (;;) {
    // Recomputed every pass: with a 2000 ms limit and 1500 ms gone, poll waits at most 500 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready = {fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
      data.clear();  // the other program did not finish in time
      break;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    // End of file keeps the complete data; a read error, or data beyond maxBytes, empties it.
    if (n <= 0 || data.size() + size_t(n) > maxBytes) {
      if (n != 0) {
        data.clear();
      }
      break;
    }
    data.insert(data.end(), buffer, buffer + n);
  }
  close(fds[0]);
  return data;
}

void TWaylandSelection::Clear() {
  if (device_) {
    zwlr_data_control_device_v1_set_selection(device_.get(), nullptr);
    // The roundtrip makes sure the compositor has the request before returning.
    wl_display_roundtrip(display_.get());
  }
}

}  // namespace torvel
