// The net live: draws the view the logging positions keep on the broker (retained, one per net
// and day). Everything from the broker is shown as text; nothing here merges or counts.
(function () {
    "use strict";

    var params = new URLSearchParams(location.search || location.hash.replace(/^#/, ""));
    var net = params.get("net") || "";
    var byId = function (id) { return document.getElementById(id); };

    var views = {};          // by day, as last received
    var ended = {};          // the days whose net a position ended ("73")
    var headings = {};       // by day: who heads the net
    var shown = null;        // the view drawn
    var shownCalls = null;   // its calls, to tell which are new
    var lastHeard = null;    // when the last view came in
    var connected = false;

    function pad(n) { return (n < 10 ? "0" : "") + n; }
    function clock(ms) {
        var d = new Date(ms);
        return pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds());
    }
    function text(id, value) { byId(id).textContent = value; }
    function role(r) {
        if (!r || !r.call) return "-";
        return r.name ? r.call + " " + r.name : r.call;
    }
    function str(v) { return typeof v === "string" ? v : ""; }

    function showConnection() {
        var el = byId("connection");
        if (connected) {
            el.textContent = "LIVE";
            el.className = "connection";
        } else {
            el.textContent = "OFFLINE - LAST UPDATED " + (lastHeard ? clock(lastHeard) : "--:--:--");
            el.className = "connection offline";
        }
    }

    function findCall() {
        var wanted = byId("findCall").value.trim().toUpperCase();
        var items = byId("lines").children;
        var at = 0;
        for (var i = 0; i < items.length; i++) {
            var hit = wanted !== "" && items[i].dataset.call === wanted;
            items[i].classList.toggle("found", hit);
            if (hit) {
                at = i + 1;
                items[i].scrollIntoView({ block: "nearest" });
            }
        }
        if (wanted === "") text("findResult", "");
        else if (at) text("findResult", wanted + " IS IN THE NET (LINE " + at + ")");
        else text("findResult", wanted + " IS NOT IN THE NET");
    }

    function lineItem(line) {
        var li = document.createElement("li");
        li.dataset.call = str(line.call);
        var call = document.createElement("span");
        call.className = "call";
        call.textContent = str(line.call);
        li.appendChild(call);
        ["name", "birthday", "status", "city"].forEach(function (field) {
            var value = str(line[field]);
            if (value === "") return;
            var span = document.createElement("span");
            span.className = "field " + field;
            span.textContent = value;
            li.appendChild(span);
        });
        var when = document.createElement("span");
        when.className = "when";
        var parts = [];
        if (typeof line.time === "number" && line.time > 0) parts.push(clock(line.time));
        if (str(line.position)) parts.push("by " + line.position);
        when.textContent = parts.join(" ");
        li.appendChild(when);
        return li;
    }

    function draw(view) {
        shown = view;
        text("net", str(view.net) || net);
        document.title = (str(view.net) || net) + " - net live";
        text("date", str(view.date));
        var heading = headings[str(view.date)] || {};
        text("netControl", role(heading.netControl));
        text("manager", role(heading.manager));
        var lines = Array.isArray(view.lines) ? view.lines : [];
        text("checkins", String(lines.length));
        text("traffic", String(typeof view.traffic === "number" ? view.traffic : 0));
        text("updated", typeof view.updated === "number" && view.updated > 0 ? clock(view.updated) : "-");
        byId("ended").hidden = view.ended !== true && ended[str(view.date)] !== true;

        var list = byId("lines");
        var fresh = document.createDocumentFragment();
        var calls = [];
        lines.forEach(function (line) {
            fresh.appendChild(lineItem(line));
            calls.push(str(line.call));
        });
        list.replaceChildren(fresh);
        byId("empty").hidden = lines.length > 0;

        // New check-ins are told politely; the first drawing is not news.
        if (shownCalls !== null) {
            var added = [];
            lines.forEach(function (line) {
                if (shownCalls.indexOf(str(line.call)) < 0)
                    added.push(str(line.call) + (str(line.name) ? " " + line.name : ""));
            });
            if (added.length > 0) text("announce", "Checked in: " + added.join(", "));
        }
        shownCalls = calls;
        if (list.lastElementChild) list.lastElementChild.scrollIntoView({ block: "nearest" });

        var positions = byId("positions");
        var items = document.createDocumentFragment();
        (Array.isArray(view.positions) ? view.positions : []).forEach(function (p) {
            var li = document.createElement("li");
            li.textContent = str(p.name) + (p.online === true ? " - online" : " - offline");
            items.appendChild(li);
        });
        positions.replaceChildren(items);
        findCall();
    }

    // The latest day's view is the net's.
    function drawLatest() {
        var days = Object.keys(views).sort();
        if (days.length > 0) draw(views[days[days.length - 1]]);
    }

    byId("findForm").addEventListener("submit", function (e) {
        e.preventDefault();
        findCall();
    });
    byId("findCall").addEventListener("input", findCall);

    if (!/^[A-Za-z0-9._-]{1,40}$/.test(net)) {
        text("net", "No net named in the address (add ?net=NAME)");
        text("connection", "");
        return;
    }
    text("net", net);
    showConnection();

    var scheme = location.protocol === "https:" ? "wss://" : "ws://";
    var options = { protocolVersion: 5, reconnectPeriod: 2000, connectTimeout: 10000, clean: true, resubscribe: false };
    if (params.get("user")) {
        options.username = params.get("user");
        options.password = params.get("password") || "";
    }
    var client = mqtt.connect(scheme + location.host + "/", options);
    var prefix = "corvalen/" + net + "/@view/";
    client.on("connect", function () {
        connected = true;
        showConnection();
        client.subscribe(prefix + "#", { qos: 1 });
    });
    client.on("close", function () {
        connected = false;
        showConnection();
    });
    client.on("message", function (topic, payload) {
        if (topic.indexOf(prefix) !== 0) return;
        var day = topic.substring(prefix.length);
        lastHeard = Date.now();
        if (/\/ended$/.test(day)) {
            ended[day.replace(/\/ended$/, "")] = new TextDecoder().decode(payload) === "1";
            drawLatest();
            return;
        }
        if (/\/heading$/.test(day)) {
            try {
                var heading = JSON.parse(new TextDecoder().decode(payload));
                headings[day.replace(/\/heading$/, "")] = heading && typeof heading === "object" ? heading : {};
            } catch (err) {
                headings[day.replace(/\/heading$/, "")] = {};
            }
            drawLatest();
            return;
        }
        if (payload.length === 0) {
            delete views[day]; // cleared from the broker
            drawLatest();
            return;
        }
        try {
            var view = JSON.parse(new TextDecoder().decode(payload));
            if (view && typeof view === "object" && view.v === 1) views[day] = view;
        } catch (err) {
            return; // not a view
        }
        drawLatest();
    });
    // For whoever looks at the page from its tests: what is drawn comes from here.
    window.netview = { client: client, shown: function () { return shown; } };
})();
