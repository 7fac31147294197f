/*
 * Runs tag downloads and the redeem request from one shared scene component, and turns the
 * request's response into a RedeemAnswer. PorstUrl starts Post as a task on the component's scene
 * object. Post checks the fields, then the network, and only then fetches; each way out calls the
 * listener, if one was given, exactly once. The failures built here have no body, so Read reports
 * them as NetworkError, just like a request that failed on its way.
 */
#include "SlotCore/SlotCore/Assets/SlotDownLoadMaster.h"

#include <algorithm>
#include <charconv>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/World.h"
#include "platform/json/Node.h"
#include "platform/net/HttpClient.h"
#include "platform/task/TaskHost.h"

namespace {

// Weak, so this cache never keeps a component alive after its scene object is gone.
struct InstanceHolder {
  std::weak_ptr<SlotDownLoadMaster> instance;
};

constexpr const char* kRedeemFields[] = {"appid", "uid", "redcode"};

}  // namespace

SlotDownLoadMaster& SlotDownLoadMaster::Inst() {
  auto& slot = core::Lazy<InstanceHolder>::Inst().instance;
  // A locked pointer is not enough: the memory can outlast the engine object, hence the Alive test
  // before the scene search.
  if (auto live = slot.lock(); engine::Alive(live)) return *live;
  auto& scenes = engine::World::Get().scenes();
  auto found = scenes.FindFirst<SlotDownLoadMaster>();
  if (!found) {
    auto object = scenes.Create("SlotDownLoadMaster", /*persistent=*/true);
    found = object->AddComponent<SlotDownLoadMaster>();
  }
  slot = found;
  return *found;
}

std::shared_ptr<assets::Downloader> SlotDownLoadMaster::DownForce(const std::string& name) {
  return AssetManager::AssetDownload(name);
}

void SlotDownLoadMaster::PorstUrl(std::string url, std::map<std::string, std::string> message,
                                  Listener listener) {
  // Post is static and takes its arguments by value, so the running task owns them and touches no
  // member.
  sceneObject()->host().Start(Post(std::move(url), std::move(message), std::move(listener)));
}

task::Task<> SlotDownLoadMaster::Post(std::string url, std::map<std::string, std::string> message,
                                      Listener listener) {
  net::HttpRequest request;
  request.method = net::HttpMethod::Post;
  request.url = url;
  // Walks the array, not the map, which would sort the form as appid, redcode, uid.
  for (const char* field : kRedeemFields) {
    auto it = message.find(field);
    if (it == message.end()) {
      // Still answered, so the caller's modal wait closes.
      net::HttpResponse failed;
      failed.result = net::HttpResult::ConnectionError;
      failed.error = std::string("redeem message has no \"") + field + "\"; nothing sent";
      core::Log::Error(failed.error);
      if (listener) listener(failed);
      co_return;
    }
    request.orderedForm.emplace_back(field, it->second);
  }
  // A device with no network fails at once, as the request would, and sends nothing.
  if (engine::World* world = engine::World::Current(); world && !world->app().reachable()) {
    net::HttpResponse failed;
    failed.result = net::HttpResult::ConnectionError;
    failed.error = "no network";
    core::Log::Warningf("redeem request to {} not sent: no network", url);
    if (listener) listener(failed);
    co_return;
  }
  // The request is moved away here, so the log line below uses url, which was only copied into it.
  net::HttpResponse response = co_await net::HttpClient::Get().Fetch(std::move(request));
  if (!response.ok()) core::Log::Errorf("redeem request to {} failed: {}", url, response.error);
  if (listener) listener(response);
}

RedeemAnswer RedeemAnswer::Read(const net::HttpResponse& response) {
  RedeemAnswer answer;
  if (!response.ok() || response.body.empty()) return answer;
  std::string error;
  json::Node root = json::Parse(response.body, &error);
  json::Node status = root["status"];
  if (!root.IsObject() || !status.exists()) return answer;
  answer.status = status.AsInt();
  // Keeps the default kind NetworkError, but with status 201 set.
  if (answer.status == 201) return answer;
  if (answer.status != 200) {
    answer.kind = Kind::CodeUsed;
    return answer;
  }
  json::Node data = root["data"];
  if (data.size() == 0) {
    answer.kind = Kind::NothingGranted;
    return answer;
  }
  // Only whole unsigned 64-bit amounts pay: a negative, partly numeric or
  // oversized "goods_num" is no grant.
  const std::string text = data[0]["goods_num"].Text();
  uint64_t goods = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), goods);
  // The end check refuses "12x", where parsing stops at the x; "-5" and "18446744073709551616"
  // fail through err.
  if (text.empty() || err != std::errc() || end != text.data() + text.size()) {
    core::Log::Errorf("redeem answer: \"goods_num\" {} is not a coin amount", text);
    return answer;
  }
  answer.kind = Kind::Granted;
  answer.goodsNum = goods;
  return answer;
}
