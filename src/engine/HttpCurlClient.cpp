/*
 * Runs HTTP exchanges on a curl multi handle that is advanced by poll(). send() puts a Transfer
 * into transfers_; when curl reports it done, poll() turns it into a result in finished_, then
 * swaps that list into delivering_ and runs the callbacks. A request that cannot start goes
 * straight to finished_, so its callback also waits for poll(). An exchange sits in one of the
 * three lists at a time, and cancel() and inFlight() look through all of them.
 */
#include "engine/HttpCurlClient.h"

#include "engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <mutex>

namespace engine {

// State of one exchange. Curl holds raw pointers to it, so it lives behind a unique_ptr and keeps
// its address when moved into the map.
struct HttpCurlClient::Transfer {
    HttpId id = 0;
    CURL* easy = nullptr;
    std::string body;  // must outlive the transfer: curl reads POSTFIELDS from it
    std::string response;
    HttpCallback done;
    char errorText[CURL_ERROR_SIZE] = {};
    // The answer's header block ended with its blank line (a new status line starts a new block).
    bool headersEnded = false;
    // Set by collect, so that resultOf can tell a refused answer from other write errors.
    bool tooLarge = false;
};

namespace {

CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }

// Curl's body callback, called once per chunk. Returning fewer bytes than it was given makes curl
// abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpCurlClient::Transfer*>(user);
    const size_t n = size * count;
    // The stored size never passes the limit, so the subtraction cannot wrap. With 4194300 of
    // 4194304 bytes held, a chunk of 4 still fits and one of 5 does not.
    if (n > HttpClient::kMaxAnswerBytes - t.response.size()) {
        // Ends the transfer; what came so far is dropped at once.
        t.tooLarge = true;
        std::string().swap(t.response);
        return 0;
    }
    t.response.append(data, n);
    return n;
}

// Curl's header callback, called with one complete line at a time. An interim answer such as 100
// Continue has its own block, so the flag is cleared again when the final status line arrives.
size_t header(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpCurlClient::Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) t.headersEnded = false;
    if (line == "\r\n" || line == "\n") t.headersEnded = true;
    return size * count;
}

// Separates TLS and certificate failures from the rest; time-outs and refused connections fall to
// the default and become I/O errors.
bool isSecurityFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED: return true;
        default: return false;
    }
}

// Classifies a finished transfer, moving the received body out of it. The size check comes first,
// because an aborted write would otherwise be reported with curl's generic text.
HttpResult resultOf(CURLcode code, HttpCurlClient::Transfer& t) {
    HttpResult r;
    long status = 0;
    // Stays 0 when no status line was received.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    r.body = std::move(t.response);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.outcome = HttpOutcome::IoError;
        r.error = "answer too large (above " + std::to_string(HttpClient::kMaxAnswerBytes) + " bytes)";
        return r;
    }
    // A connection closed inside the header block leaves curl content with an empty body.
    if (code == CURLE_OK && !t.headersEnded) {
        r.outcome = HttpOutcome::IoError;
        r.error = "the connection closed inside the answer's header block";
        return r;
    }
    if (code == CURLE_OK) {
        if (status >= 200 && status < 300) {
            r.outcome = HttpOutcome::Complete;
        } else {
            r.outcome = HttpOutcome::IoError;
            // The body is kept, so a callback can still read the text of a 404 answer. Redirects
            // are not followed by default, so a 302 ends up here as well.
            r.error = "HTTP status " + std::to_string(status);
        }
        return r;
    }
    r.outcome = isSecurityFailure(code) ? HttpOutcome::SecurityError : HttpOutcome::IoError;
    // Curl does not fill the buffer for every failure, so the general text for the code stands in.
    r.error = *t.errorText ? t.errorText : curl_easy_strerror(code);
    return r;
}

// Exceptions stop here. One escaping into poll() would skip the clearing of delivering_, and each
// later poll() would then return at once.
void deliver(HttpId id, const HttpCallback& done, const HttpResult& result) {
    if (!done) return;
    try {
        done(result);
    } catch (const std::exception& e) {
        log(LogLevel::Error, "http callback of request " + std::to_string(id) + " threw: " + e.what());
    } catch (...) {
        log(LogLevel::Error, "http callback of request " + std::to_string(id) + " threw");
    }
}

}  // namespace

HttpCurlClient::HttpCurlClient() {
    static std::once_flag once;
    // Global set-up must happen once per process, however many clients are created.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) log(LogLevel::Error, "curl_multi_init failed: every request will fail");
}

HttpCurlClient::~HttpCurlClient() {
    // Pending callbacks are dropped without being called. Each easy handle leaves the multi handle
    // before it is cleaned up, and the multi handle goes last.
    for (auto& [id, t] : transfers_) {
        if (multi_) curl_multi_remove_handle(asMulti(multi_), t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(asMulti(multi_));
}

HttpId HttpCurlClient::send(HttpMethod method, const std::string& url, std::string body, HttpCallback done) {
    const HttpId id = nextId_++;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->body = std::move(body);
    t->done = std::move(done);
    t->easy = curl_easy_init();

    // Queues the failure instead of calling back from inside send(), so the caller has the id
    // before its callback runs.
    auto failLater = [&](const std::string& text) {
        HttpResult r;
        r.outcome = HttpOutcome::IoError;
        r.error = text;
        finished_.push_back({id, std::move(t->done), std::move(r)});
        if (t->easy) curl_easy_cleanup(t->easy);
        return id;
    };
    if (!t->easy || !multi_) return failLater("cannot create a transfer");

    CURL* e = t->easy;
    // May be a local, because curl copies the URL string, unlike the POST body.
    const std::string address = method == HttpMethod::Get ? withQuery(url, t->body) : url;
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    // Lets poll() get from curl's easy handle back to this Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Refuses an answer whose announced length is over the limit; collect covers one that
    // announces none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    // Each exchange on a connection of its own: curl sends a request again on a fresh connection
    // when a reused one dies before answering, and the server may already have applied it.
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // Keeps curl from using signals for its time-outs, which is unsuitable in a program with
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A proxy from the environment must never see loopback traffic.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    if (method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
        // The explicit size lets the body contain zero bytes; without it curl would measure the
        // data with strlen.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    const CURLMcode added = curl_multi_add_handle(asMulti(multi_), e);
    if (added != CURLM_OK) return failLater(curl_multi_strerror(added));
    transfers_.emplace(id, std::move(t));
    return id;
}

// Looks in the order an exchange travels: running, finished, then the round being delivered.
// Returns false for an unknown id and for one whose callback has already started.
bool HttpCurlClient::cancel(HttpId id) {
    const auto it = transfers_.find(id);
    if (it != transfers_.end()) {
        curl_multi_remove_handle(asMulti(multi_), it->second->easy);
        curl_easy_cleanup(it->second->easy);
        transfers_.erase(it);
        return true;
    }
    const auto f = std::find_if(finished_.begin(), finished_.end(), [id](const Finished& x) { return x.id == id; });
    if (f != finished_.end()) {
        finished_.erase(f);
        return true;
    }
    for (Finished& d : delivering_) {
        if (d.id == id) {
            // Only marked, since poll() is iterating over this vector and erasing would invalidate
            // its loop.
            d.id = 0;
            return true;
        }
    }
    return false;
}

void HttpCurlClient::poll() {
    if (!delivering_.empty()) return;  // called from inside a callback
    if (multi_ && !transfers_.empty()) {
        int running = 0;
        curl_multi_perform(asMulti(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before the handle is removed, because removal invalidates the message.
            const CURLcode code = msg->data.result;
            const auto it = raw ? transfers_.find(raw->id) : transfers_.end();
            if (it == transfers_.end()) continue;
            Transfer& t = *it->second;
            HttpResult r = resultOf(code, t);
            curl_multi_remove_handle(asMulti(multi_), t.easy);
            curl_easy_cleanup(t.easy);
            finished_.push_back({t.id, std::move(t.done), std::move(r)});
            transfers_.erase(it);
        }
    }
    // Callbacks may send or cancel: deliver the round taken out first; a request that fails at
    // once inside a callback waits for the next poll, and one cancelled by an earlier callback of
    // this round is skipped.
    delivering_.swap(finished_);
    for (Finished& f : delivering_) {
        if (f.id == 0) continue;
        const HttpId id = f.id;
        // Cleared before the call, so that inside its own callback a request no longer counts as
        // in flight and cannot be cancelled.
        f.id = 0;
        deliver(id, f.done, f.result);
    }
    delivering_.clear();
}

std::size_t HttpCurlClient::inFlight() const {
    // Entries with id 0 were cancelled or already handed to their callback. With three in a round,
    // the second callback sees one left here.
    const auto pendingDelivery =
        std::count_if(delivering_.begin(), delivering_.end(), [](const Finished& f) { return f.id != 0; });
    return transfers_.size() + finished_.size() + static_cast<std::size_t>(pendingDelivery);
}

}  // namespace engine
