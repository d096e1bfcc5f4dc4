#pragma once
// The one way code opens a window it may not include: a window of a higher
// subsystem (a statement opening the cheque dialog), or a window that logic
// asks for (the working date of new documents, the new-year reminder).
//
// The side that needs the window declares a typed key in its own header:
//
//   inline const WindowKey<void(const QString& name)> kNewPersonWindow{"persons.newPerson"};
//
// The installer of the subsystem that owns the window provides it:
//
//   WindowRegistry::provide(kNewPersonWindow, [](const QString& name) { ... });
//
// and the caller opens it; nothing happens when no subsystem provided it:
//
//   WindowRegistry::open(kNewPersonWindow, typedName);
//
// Keys are named "subsystem.window"; a name stands for one signature.

#include <QHash>
#include <QString>
#include <any>
#include <functional>
#include <optional>
#include <type_traits>

template <typename Signature>
class WindowKey;

template <typename R, typename... Args>
class WindowKey<R(Args...)> {
 public:
  using Opener = std::function<R(Args...)>;
  // What open() gives: whether the window was there, or its answer.
  using Result = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;
  explicit constexpr WindowKey(const char* name) : name_(name) {}
  const char* name() const { return name_; }

 private:
  const char* name_;
};

class WindowRegistry {
 public:
  // Gives the key its opener; an empty opener takes it away.
  template <typename Signature>
  static void provide(const WindowKey<Signature>& key, typename WindowKey<Signature>::Opener opener) {
    if (opener)
      entries().insert(QString::fromLatin1(key.name()), std::any(std::move(opener)));
    else
      entries().remove(QString::fromLatin1(key.name()));
  }

  template <typename Signature>
  static bool has(const WindowKey<Signature>& key) {
    return entries().contains(QString::fromLatin1(key.name()));
  }

  // Opens the window through its opener. For a window that answers nothing:
  // whether an opener was there. Otherwise its answer, nothing without one.
  template <typename Signature, typename... Given>
  static typename WindowKey<Signature>::Result open(const WindowKey<Signature>& key, Given&&... args) {
    using Key = WindowKey<Signature>;
    const auto it = entries().constFind(QString::fromLatin1(key.name()));
    if (it == entries().constEnd()) return typename Key::Result();
    // A copy: the window may provide or take away openers while it is open.
    const typename Key::Opener opener = std::any_cast<typename Key::Opener>(it.value());
    if constexpr (std::is_same_v<typename Key::Result, bool>) {
      opener(std::forward<Given>(args)...);
      return true;
    } else {
      return typename Key::Result(opener(std::forward<Given>(args)...));
    }
  }

  // Forgets every opener (the end of the run, tests).
  static void clear() { entries().clear(); }

 private:
  static QHash<QString, std::any>& entries();
};
