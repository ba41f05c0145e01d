#pragma once
// Outcomes of storage calls: no exception ever crosses the storage API. A failure carries one line
// of text that names what failed (a path and the system's reason, or a byte offset and a record).
#include <optional>
#include <string>
#include <utility>

namespace engine::storage {

class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string message) {
    Status s;
    s.ok_ = false;
    s.error_ = std::move(message);
    return s;
  }
  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose (return value;)
  Result(Status failure) : error_(failure.error()) {
    if (error_.empty()) error_ = "unknown error";
  }
  static Result Error(std::string message) { return Result(Status::Error(std::move(message))); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }

  Status status() const { return ok() ? Status::Ok() : Status::Error(error_); }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace engine::storage
