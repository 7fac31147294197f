#pragma once
// ParaModeTemplate<T>: objects built from one parameter record. Create makes
// the object with its default constructor and hands it the record through
// Init; it keeps nothing itself.

#include <memory>
#include <utility>

namespace Lumo {

template <class T>
class IInitable {
 public:
  virtual ~IInitable() = default;
  virtual void Init(std::shared_ptr<T> record) = 0;
  virtual std::shared_ptr<T> paras() const = 0;
};

template <class T>
class ParaModeTemplate : public IInitable<T> {
 public:
  template <class TDerived, class TParasDerived>
  static std::shared_ptr<TDerived> Create(std::shared_ptr<TParasDerived> record) {
    auto made = std::make_shared<TDerived>();
    static_cast<IInitable<T>&>(*made).Init(std::move(record));
    return made;
  }
};

}  // namespace Lumo
