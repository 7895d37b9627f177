/*
 * Asks the server for notices and turns each member of the answer object except "ret" into a
 * NoticeModel, then appends one per tip from the language table. The list is built aside and moved
 * into UserData::noticeDatas in one step, so readers don't see it half filled. The callback waits
 * in a static member until the answer arrives.
 */
#include "data/NoticeData.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "connection/DataBridge.h"
#include "data/UserData.h"
#include "dataclass/NoticeModel.h"
#include "engine/Json.h"
#include "engine/SafeCall.h"
#include "ui/Misc.h"

void NoticeData::getNotice(Callback callback) {
    callback_ = std::move(callback);
    DataBridge::getNotice([](const URLRequestOperation& answer) {
        const engine::Json& data = answer.data();
        if (data.is_object()) {
            std::vector<std::shared_ptr<NoticeModel>> list;
            for (auto it = data.begin(); it != data.end(); ++it) {
                if (it.key() == "ret") continue;
                auto notice = std::make_shared<NoticeModel>();
                notice->id = engine::jint32(*it, "id");
                notice->type = engine::jint32(*it, "type");
                notice->message = engine::jtext(*it, "message");
                notice->start_date = engine::jtext(*it, "start_date");
                notice->end_date = engine::jtext(*it, "end_date");
                list.push_back(std::move(notice));
            }
            const std::string tips = Misc::lang("tips");
            // Splits at each bar: "a|b" gives two tips, and "a|" gives "a" and an empty one,
            // because from may equal the size once.
            for (size_t from = 0; !tips.empty() && from <= tips.size();) {
                const size_t bar = std::min(tips.find('|', from), tips.size());
                auto tip = std::make_shared<NoticeModel>();
                tip->message = tips.substr(from, bar - from);
                list.push_back(std::move(tip));
                from = bar + 1;
            }
            UserData::noticeDatas = std::move(list);
        }
        // Copied, so the stored callback stays set after the answer until getNotice or reset
        // replaces it.
        auto call = callback_;
        engine::safeCall("notices", call);
    });
}

void NoticeData::reset() { callback_ = nullptr; }
