// Sends eight frames of a moving body at 30 frames a second as a VMC app with bundling switched off
// sends them: one OSC message per datagram (model state, time, root, the bones of a humanoid
// including some no joint reads, two face values, Blend/Apply), through the npm `osc` library.
// It made unbundled_30fps.vmccap, captured with `stream capture`; the values follow the tests'
// performer (Tests/live_feed/vmc_performer.h) so the frames can be checked against it.
//
//   NODE_PATH=<folder with the osc package>/node_modules node unbundled_sender.js <port>

const osc = require("osc");

const port = Number(process.argv[2]);
const bones = ["Hips", "LeftUpperLeg", "RightUpperLeg", "Spine", "LeftLowerLeg", "RightLowerLeg", "Chest", "LeftFoot", "RightFoot", "UpperChest",
	"LeftToes", "RightToes", "Neck", "LeftShoulder", "RightShoulder", "Head", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
	"LeftHand", "RightHand", "LeftMiddleProximal", "RightMiddleProximal"];

function f(value) {
	return {type: "f", value: value};
}

function boneValues(joint, frame) {
	const angle = 0.1 * frame + 0.05 * joint + 0.01;
	const axis = [1 / Math.sqrt(14), 2 / Math.sqrt(14), (joint % 2 === 0 ? 3 : -3) / Math.sqrt(14)];
	const s = Math.sin(angle / 2);
	return [0.01 * joint, joint === 0 ? 0.9 + 0.001 * frame : 0.1, -0.002 * frame, s * axis[0], s * axis[1], s * axis[2], Math.cos(angle / 2)];
}

function rootValues(frame) {
	const angle = 0.02 * frame;
	return [0.05 * frame, 0, 0.5, 0, Math.sin(angle / 2), 0, Math.cos(angle / 2)];
}

function frameMessages(frame) {
	const messages = [
		{address: "/VMC/Ext/OK", args: [{type: "i", value: 1}]},
		{address: "/VMC/Ext/T", args: [f(10 + frame / 30)]},
		{address: "/VMC/Ext/Root/Pos", args: [{type: "s", value: "root"}].concat(rootValues(frame).map(f))},
	];
	bones.forEach((name, joint) => {
		messages.push({address: "/VMC/Ext/Bone/Pos", args: [{type: "s", value: name}].concat(boneValues(joint, frame).map(f))});
		if (joint === 3) {
			messages.push({address: "/VMC/Ext/Bone/Pos", args: [{type: "s", value: "LeftIndexProximal"}, f(0), f(0.01), f(0), f(0), f(0), f(0.1), f(1)]});
		}
	});
	messages.push({address: "/VMC/Ext/Blend/Val", args: [{type: "s", value: "A"}, f(0.5)]});
	messages.push({address: "/VMC/Ext/Blend/Val", args: [{type: "s", value: "Blink"}, f(0.1)]});
	messages.push({address: "/VMC/Ext/Blend/Apply", args: []});
	return messages;
}

const udp = new osc.UDPPort({localAddress: "127.0.0.1", localPort: 0, remoteAddress: "127.0.0.1", remotePort: port});
udp.on("ready", () => {
	let frame = 0;
	const timer = setInterval(() => {
		frameMessages(frame).forEach((message) => udp.send(message));
		if (++frame === 8) {
			clearInterval(timer);
			setTimeout(() => udp.close(), 100);
		}
	}, 1000 / 30);
});
udp.open();
