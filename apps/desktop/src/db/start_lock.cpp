/*
 * Takes an exclusive file lock in the data folder, trying again until a deadline, and words each
 * failure twice: German for the user, English for the log. StartLock::take first refuses anything
 * in the lock's place that is no plain file, then polls. The kind of its error decides whether
 * found, cause or neither is filled, and the two texts branch on that kind.
 */
#include "db/start_lock.hpp"

#include <thread>

#include <fmt/format.h>

#include "platform/file_error_text.hpp"

namespace mirevast::db {

namespace {

constexpr auto kLookAgain = std::chrono::milliseconds(20);

// Something else in the lock file's place: the user moves it, and the next start makes the file.
std::string lock_in_the_way_text(const StartLockError& error) {
  const platform::ThingNamed thing = platform::thing_named(error.found);
  return fmt::format(
      "An der Stelle der Sperrdatei {} liegt {}. Mirevast braucht dort eine eigene, leere Datei, "
      "mit der es zwei gleichzeitige Starts auseinanderhält; es rührt {} nicht an, und die "
      "Datenbank bleibt "
      "unverändert. Verschiebe {} an einen anderen Ort oder benenne {} um und starte Mirevast "
      "erneut: Es legt die Sperrdatei dann neu an.",
      error.file.string(), thing.named, thing.again, thing.again, thing.pronoun);
}

}  // namespace

std::string describe(const StartLockError& error) {
  switch (error.kind) {
    // The two minutes here and in log_text are fixed words that follow kStartLockWait; a change of
    // that constant has to reach both texts.
    case StartLockError::Kind::held:
      return "Ein anderer Start des Programms bereitet die Datenbank seit zwei Minuten vor und ist "
             "nicht fertig geworden. Beende ihn und starte das Programm erneut.";
    case StartLockError::Kind::in_the_way:
      return lock_in_the_way_text(error);
    case StartLockError::Kind::file_system:
      break;
  }
  return fmt::format("Die Sperrdatei {} lässt sich nicht anlegen: {}.", error.file.string(),
                     platform::file_error_text(error.cause));
}

std::string log_text(const StartLockError& error) {
  switch (error.kind) {
    case StartLockError::Kind::held:
      return "another start has held the start lock for two minutes";
    case StartLockError::Kind::in_the_way:
      return "the start lock " + error.file.string() + " is no file; it is left as it is";
    case StartLockError::Kind::file_system:
      break;
  }
  return "could not take the start lock " + error.file.string() + ": " + error.cause.message();
}

std::expected<StartLock, StartLockError> StartLock::take(const std::filesystem::path& data_dir,
                                                         std::chrono::milliseconds wait) {
  const auto file = data_dir / kStartLockFileName;
  if (const auto found = platform::no_plain_file_at(file)) {
    return std::unexpected(
        StartLockError{.kind = StartLockError::Kind::in_the_way, .file = file, .found = *found});
  }
  // The steady clock keeps a change of the system time from stretching or cutting the wait.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    auto lock = base::FileLock::try_take(file, base::FileLock::Mode::exclusive);
    // Two answers lie in one result: an error means the system refused, while an empty value means
    // that another holder has the lock.
    if (!lock) {
      return std::unexpected(StartLockError{
          .kind = StartLockError::Kind::file_system, .file = file, .cause = lock.error()});
    }
    if (*lock) {
      return StartLock(std::move(**lock));
    }
    // Checked after a try, so a wait of 0 still makes one. With 50 ms the tries fall at about 0,
    // 20, 40 and 60 ms, and the last one gives up.
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::unexpected(StartLockError{.kind = StartLockError::Kind::held, .file = file});
    }
    std::this_thread::sleep_for(kLookAgain);
  }
}

}  // namespace mirevast::db
