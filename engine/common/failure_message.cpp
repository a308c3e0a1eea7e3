/*
 * Rethrows a captured exception so that its type selects the sentence to show. The pointer must
 * hold an exception, since rethrowing a null one is undefined.
 */
#include "common/failure_message.hpp"

#include <filesystem>
#include <new>
#include <stdexcept>

namespace tessary {

std::string failureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryMessage;
    } catch (const std::length_error&) {
        // A container asked to grow past what memory can address.
        return kOutOfMemoryMessage;
    } catch (const std::filesystem::filesystem_error&) {
        // Must be caught before runtime_error, its base class, or the library's own text would be
        // shown.
        return "A file or folder Tessary needed could not be reached.";
    } catch (const std::runtime_error& e) {
        return e.what();
    } catch (...) {
        return "Tessary stopped on an unexpected error; nothing further was written.";
    }
}

} // namespace tessary
