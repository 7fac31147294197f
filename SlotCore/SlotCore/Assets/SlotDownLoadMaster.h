#pragma once
// SlotDownLoadMaster: theme downloads started at once for the lobby, and the
// redeem-code request as a form POST.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/assets/Downloader.h"
#include "platform/engine/Scene.h"
#include "platform/net/Http.h"
#include "platform/task/Task.h"

// What a redeem answer means to the redeem box.
struct RedeemAnswer {
  enum class Kind {
    NetworkError,    // no answer, an HTTP error, not JSON, no "status", status 201, or a
                     // "goods_num" that is not a whole unsigned 64-bit number
    Granted,         // status 200 with coins in "data"
    NothingGranted,  // status 200 with an empty "data"
    CodeUsed,        // any other status
  };
  Kind kind = Kind::NetworkError;
  int status = 0;
  uint64_t goodsNum = 0;  // with Granted

  // Reads the finished request.
  static RedeemAnswer Read(const net::HttpResponse& response);
};

// The service component, on a scene object "SlotDownLoadMaster" kept across scene loads.
class SlotDownLoadMaster : public engine::Behaviour {
 public:
  using Listener = std::function<void(const net::HttpResponse&)>;

  static SlotDownLoadMaster& Inst();

  // Downloads every asset of the tag now; the caller watches the downloader.
  // Null before the asset start-up.
  std::shared_ptr<assets::Downloader> DownForce(const std::string& name);
  // POSTs "appid", "uid" and "redcode" of `message`, in that order, to `url`.
  // The listener always runs once: with the finished request, failed or not,
  // and with a failed one when a field is missing (then nothing is sent).
  void PorstUrl(std::string url, std::map<std::string, std::string> message, Listener listener);

 private:
  static task::Task<> Post(std::string url, std::map<std::string, std::string> message, Listener listener);
};
